/*
 * Moves the application from phase to phase as the session changes: login, PIN creation,
 * unlocking, locking and log-out. Synchronisations run through an injected function whose failures
 * come back inside a BilanSync, not as exceptions. What decides a return to the login phase after
 * a run is whether the session is still open; the error itself just supplies the reason shown
 * there.
 */
#include "ui/etat/ControleurApp.h"

#include <QtGlobal>

#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"
#include "donnees/sync/BilanSync.h"

ControleurApp::ControleurApp(Session &session,
    Synchroniser synchroniser,
    ActualiserDomaine actualiserDomaine,
    FournisseurMutable<std::optional<QString>> &motifDeconnexion,
    Phase depart,
    QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_synchroniser(std::move(synchroniser))
    , m_actualiserDomaine(std::move(actualiserDomaine))
    , m_motifDeconnexion(motifDeconnexion)
    , m_phase(depart)
{
    // Starting in `pret` skips pinCree and deverrouille, which record activity when they enter
    // that phase.
    if (depart == Phase::pret)
        m_session.noterActivite();
}

ControleurApp::~ControleurApp() = default;

Phase ControleurApp::phase() const
{
    return m_phase;
}

void ControleurApp::definir(Phase phase)
{
    if (phase == m_phase)
        return;
    // Stored before the signal, so a listener that calls phase() reads the new value.
    m_phase = phase;
    Q_EMIT phaseChangee(phase);
}

void ControleurApp::verifierVerrou()
{
    if (m_phase == Phase::pret && m_session.doitDeverrouiller())
        definir(Phase::verrouille);
}

void ControleurApp::connecte()
{
    definir(Phase::creationPin);
}

QCoro::Task<> ControleurApp::pinCree(QString pin)
{
    co_await m_session.definirPin(std::move(pin));
    definir(Phase::synchroInitiale);
    std::exception_ptr erreur;
    if (m_synchroniser) {
        QCoro::Task<BilanSync> synchro = m_synchroniser();
        erreur = (co_await std::move(synchro)).erreur();
    }
    if (!m_session.estOuverte()) {
        apresSynchro(erreur);
        co_return;
    }
    // Whatever else the first synchronisation met, the home screen synchronises again.
    m_session.noterActivite();
    definir(Phase::pret);
}

void ControleurApp::deverrouille()
{
    m_session.noterActivite();
    definir(Phase::pret);
}

QCoro::Task<> ControleurApp::deconnecter()
{
    co_await m_session.fermer();
    definir(Phase::connexion);
}

QCoro::Task<BilanSync> ControleurApp::synchroniser(QPointer<QObject> demandeur)
{
    if (!m_synchroniser)
        co_return BilanSync();
    // Read before the first suspension: later, a null demandeur could mean that none was given or
    // that it has been destroyed, and this flag tells the two apart.
    const bool lie = !demandeur.isNull();
    QCoro::Task<BilanSync> synchro = m_synchroniser();
    BilanSync bilan = co_await std::move(synchro);
    if (lie && !demandeur)
        co_return bilan;
    if (lie && bilan.erreurEst<ErreurReseau>() && m_actualiserDomaine) {
        QCoro::Task<bool> actualisation = m_actualiserDomaine();
        if (co_await std::move(actualisation)) {
            // The second result replaces the first, so a retry that succeeds also drops the
            // network error.
            QCoro::Task<BilanSync> encore = m_synchroniser();
            bilan = co_await std::move(encore);
        }
        if (!demandeur)
            co_return bilan;
    }
    try {
        // A synchronisation that closed the session takes the application back to the login screen.
        apresSynchro(bilan.erreur());
    } catch (const std::exception &e) {
        // The new phase's screen failed to build: the run itself is over and reported.
        qWarning("Après la synchronisation : %s", e.what());
    }
    co_return bilan;
}

void ControleurApp::apresSynchro(const std::exception_ptr &erreur)
{
    if (m_session.estOuverte())
        return;
    std::optional<QString> motif;
    if (erreur) {
        // An exception_ptr can be examined only by rethrowing it; an error of another type leaves
        // the reason empty.
        try {
            std::rethrow_exception(erreur);
        } catch (const ErreurApi &e) {
            motif = e.message();
        } catch (...) {
        }
    }
    // Set before the phase, so whoever reacts to phaseChangee already finds the reason. An empty
    // one clears that of an earlier log-out.
    m_motifDeconnexion.definir(motif);
    definir(Phase::connexion);
}

void ControleurApp::apresSynchro(const BilanSync &bilan)
{
    apresSynchro(bilan.erreur());
}
