#pragma once

#include <QCoroTask>
#include <QObject>
#include <exception>
#include <functional>
#include <optional>

#include "ui/etat/Fournisseur.h"
#include "ui/etat/Phase.h"

class Session;

// The phase machine. Listeners hear of a phase only when it differs from the current one. UI thread.
class ControleurApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControleurApp)

public:
    // The error that ended a synchronisation, null when it completed.
    struct FinSynchro {
        std::exception_ptr erreur;
    };
    // Runs one synchronisation. Never throws.
    using Synchroniser = std::function<QCoro::Task<FinSynchro>()>;

    ControleurApp(Session &session,
        Synchroniser synchroniser,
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
    // After any synchronisation, with the error of its result (null for none): when the session was closed, the
    // reason of the log-out is that error's message when it is a server error, and the phase becomes `connexion`.
    void apresSynchro(const std::exception_ptr &erreur = {});

Q_SIGNALS:
    void phaseChangee(Phase phase);

private:
    void definir(Phase phase);

    Session &m_session;
    Synchroniser m_synchroniser;
    FournisseurMutable<std::optional<QString>> &m_motifDeconnexion;
    Phase m_phase;
};
