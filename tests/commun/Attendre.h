#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

// The one way tests wait for a task: runs the event loop until the task ends, then returns its result or rethrows
// its exception. QCoro::waitFor (0.8) never returns when the awaited task throws, and never returns at all when the
// task hangs: this one gives up after `delai` with a clear error.
namespace attente
{
using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds delaiParDefaut = 60s;

template <class T> struct Etat {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> resultat;
    std::exception_ptr erreur;
    bool fini = false;
    QEventLoop boucle;
};

// Parameters by value: the task and the state pointer must live in the coroutine frame.
template <class T> QCoro::Task<> executer(QCoro::Task<T> tache, Etat<T> *etat)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(tache);
            etat->resultat = true;
        } else {
            etat->resultat.emplace(co_await std::move(tache));
        }
    } catch (...) {
        etat->erreur = std::current_exception();
    }
    etat->fini = true;
    etat->boucle.quit();
}
} // namespace attente

template <class T> T attendre(QCoro::Task<T> tache, std::chrono::milliseconds delai = attente::delaiParDefaut)
{
    attente::Etat<T> etat;
    auto enCours = attente::executer(std::move(tache), &etat);
    if (!etat.fini) {
        QTimer::singleShot(delai, &etat.boucle, [&etat] { etat.boucle.quit(); });
        etat.boucle.exec();
    }
    if (!etat.fini)
        throw std::runtime_error("attendre: the task did not end within " + std::to_string(delai.count()) + " ms");
    if (etat.erreur)
        std::rethrow_exception(etat.erreur);
    if constexpr (!std::is_void_v<T>)
        return std::move(*etat.resultat);
}

// Lets a task run in the background while the test drives the screen; its value lands in `sortie` when it ends
// (wait for that with attendreQue). The task's exception, if any, is rethrown by nobody: use attendre for those.
template <class T> QCoro::Task<> recevoir(QCoro::Task<T> tache, std::optional<T> *sortie)
{
    sortie->emplace(co_await std::move(tache));
}

// Runs the event loop until the condition holds or the time is up; returns the condition. The default bound only
// stops a test that hangs: a loaded machine can take seconds over a server round trip and a redraw.
template <class F> bool attendreQue(F condition, int millisecondes = 20000)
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

// Lets queued events run for a while, to show that nothing more arrives. Only for such negative checks.
inline void laisserTourner(int millisecondes = 100)
{
    QDeadlineTimer fin(millisecondes);
    while (!fin.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}
