#include "ui/etat/ControleurApp.h"

#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"

ControleurApp::ControleurApp(Session &session,
    Synchroniser synchroniser,
    FournisseurMutable<std::optional<QString>> &motifDeconnexion,
    Phase depart,
    QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_synchroniser(std::move(synchroniser))
    , m_motifDeconnexion(motifDeconnexion)
    , m_phase(depart)
{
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
    if (m_synchroniser)
        erreur = (co_await m_synchroniser()).erreur;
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

void ControleurApp::apresSynchro(const std::exception_ptr &erreur)
{
    if (m_session.estOuverte())
        return;
    std::optional<QString> motif;
    if (erreur) {
        try {
            std::rethrow_exception(erreur);
        } catch (const ErreurApi &e) {
            motif = e.message();
        } catch (...) {
        }
    }
    m_motifDeconnexion.definir(motif);
    definir(Phase::connexion);
}
