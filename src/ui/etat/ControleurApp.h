#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>

#include "donnees/sync/BilanSync.h"
#include "ui/etat/Fournisseur.h"
#include "ui/etat/Phase.h"

class Session;

// The phase machine. Listeners hear of a phase only when it differs from the current one. UI thread.
class ControleurApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControleurApp)

public:
    // Runs one synchronisation, joining a running one. Never throws.
    using Synchroniser = std::function<QCoro::Task<BilanSync>()>;
    // Refreshes the server domain; true only when it changed. Never throws.
    using ActualiserDomaine = std::function<QCoro::Task<bool>()>;

    ControleurApp(Session &session,
        Synchroniser synchroniser,
        ActualiserDomaine actualiserDomaine,
        FournisseurMutable<std::optional<QString>> &motifDeconnexion,
        Phase depart,
        QObject *parent = nullptr);
    ~ControleurApp() override;

    [[nodiscard]] Phase phase() const;

    // In `pret` only: locks when the session says the inactivity delay has passed.
    void verifierVerrou();
    void connecte();
    // Stores the PIN, runs the first synchronisation, then `pret` (or `connexion` when it closed the session).
    // A failure to store the PIN reaches the caller and the phase stays.
    QCoro::Task<> pinCree(QString pin);
    void deverrouille();
    // Closes the session, then `connexion`. A failure to delete the keys reaches the caller and the phase stays.
    QCoro::Task<> deconnecter();
    // The one way a screen synchronises: runs one synchronisation, hands its result to apresSynchro and returns it.
    // Never throws. With a `demandeur` (the home screen's own runs), the run is tied to it: a network failure
    // refreshes the server domain and, when the domain changed, synchronises once more; and a result that comes back
    // after the demandeur is gone goes nowhere, since what it was started for has ended.
    QCoro::Task<BilanSync> synchroniser(QPointer<QObject> demandeur = nullptr);
    // After any synchronisation, with the error of its result (null for none): when the session was closed, the
    // reason of the log-out is that error's message when it is a server error, and the phase becomes `connexion`.
    void apresSynchro(const std::exception_ptr &erreur = {});
    void apresSynchro(const BilanSync &bilan);

Q_SIGNALS:
    void phaseChangee(Phase phase);

private:
    void definir(Phase phase);

    Session &m_session;
    Synchroniser m_synchroniser;
    ActualiserDomaine m_actualiserDomaine;
    FournisseurMutable<std::optional<QString>> &m_motifDeconnexion;
    Phase m_phase;
};
