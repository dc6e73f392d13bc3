#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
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

// Runs the event loop until the condition holds or the time is up; returns the condition.
template <class F> bool attendreQue(F condition, int millisecondes = 5000)
{
    QDeadlineTimer fin(millisecondes);
    while (!condition()) {
        if (fin.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Lets queued events run for a while (to show that nothing more arrives).
inline void laisserTourner(int millisecondes = 100)
{
    QDeadlineTimer fin(millisecondes);
    while (!fin.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}
