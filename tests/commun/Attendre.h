#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

// Waits for a task in a test and rethrows its exception. QCoro::waitFor (0.8) never returns when the
// awaited task throws, so tests must not use it on a task that can fail.
namespace attente
{
// Task<std::exception_ptr> itself is not allowed by QCoro: wrap it.
struct Issue {
    std::exception_ptr erreur;
};

template <class T> QCoro::Task<Issue> capturer(QCoro::Task<T> tache, std::optional<T> *resultat)
{
    try {
        resultat->emplace(co_await std::move(tache));
    } catch (...) {
        co_return Issue{ std::current_exception() };
    }
    co_return Issue{};
}

inline QCoro::Task<Issue> capturer(QCoro::Task<void> tache)
{
    try {
        co_await std::move(tache);
    } catch (...) {
        co_return Issue{ std::current_exception() };
    }
    co_return Issue{};
}
} // namespace attente

template <class T> T attendre(QCoro::Task<T> &&tache)
{
    if constexpr (std::is_void_v<T>) {
        if (auto issue = QCoro::waitFor(attente::capturer(std::move(tache))); issue.erreur)
            std::rethrow_exception(issue.erreur);
    } else {
        std::optional<T> resultat;
        if (auto issue = QCoro::waitFor(attente::capturer<T>(std::move(tache), &resultat)); issue.erreur)
            std::rethrow_exception(issue.erreur);
        return std::move(*resultat);
    }
}
