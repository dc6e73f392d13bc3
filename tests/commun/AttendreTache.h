#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and returns its result or rethrows its exception.
// (QCoro::waitFor never returns when the task throws.)
namespace detail_attendre
{

template <typename T> struct Etat {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> resultat;
    std::exception_ptr erreur;
    bool fini = false;
    QEventLoop boucle;
};

template <typename T> QCoro::Task<> executer(QCoro::Task<T> tache, Etat<T> *etat)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(tache);
            etat->resultat = true;
        } else {
            etat->resultat = co_await std::move(tache);
        }
    } catch (...) {
        etat->erreur = std::current_exception();
    }
    etat->fini = true;
    etat->boucle.quit();
}

}

template <typename T> T attendre(QCoro::Task<T> tache)
{
    detail_attendre::Etat<T> etat;
    auto enCours = detail_attendre::executer(std::move(tache), &etat);
    if (!etat.fini)
        etat.boucle.exec();
    if (etat.erreur)
        std::rethrow_exception(etat.erreur);
    if constexpr (!std::is_void_v<T>)
        return std::move(*etat.resultat);
}
