#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>

#include "donnees/session/GardeConnexion.h"

class Base;
class ClientApi;
class ServiceDomaine;
class Session;

// What a login came to.
struct IssueConnexion {
    enum class Etat {
        // The session is open and the device keeps it.
        connecte,
        // A field was empty: nothing was sent.
        champsVides,
        // The company code is not one DNS label: nothing was sent.
        codeInvalide,
        // The device's pending work forbids this login (refus).
        refusee,
        // The server or the store failed (erreur).
        echec,
    };
    Etat etat = Etat::connecte;
    std::optional<RefusConnexion> refus;
    std::exception_ptr erreur;
};

// The login of the device to a company: the guard's checks around the server's answer, the server domain the answer
// proposes, and the identifier remembered for the next login. UI thread; what it is made with must outlive it.
class ServiceConnexion final
{
public:
    ServiceConnexion(Base &base, ClientApi &api, ServiceDomaine &domaine, Session &session);

    // The identifier the last login kept with "remember me"; none when it kept none. Store failures reach the caller.
    QCoro::Task<std::optional<QString>> identifiantMemorise();
    // Logs in with the code (trimmed, lower-cased) and the identifier (trimmed). Unless the answer is `connecte`, no
    // session stays open: one the server opened is closed again. Never throws.
    QCoro::Task<IssueConnexion> seConnecter(QString code, QString identifiant, QString motDePasse, bool seSouvenir);

private:
    QCoro::Task<> fermerSession();

    Base &m_base;
    ClientApi &m_api;
    ServiceDomaine &m_domaine;
    Session &m_session;
};
