#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <functional>
#include <memory>
#include <optional>

#include "donnees/sync/BilanSync.h"
#include "plateforme/coeur/Horloge.h"

class ApiSync;
class AppliquerPull;
class Base;
class ServiceDomaine;
class Session;

// Brings the device and the company's server into agreement: pushes the pending outbox operations in queue order
// (batches of 100) and records each verdict, pulls the server's changes page by page from the stored cursor and
// applies them (each page with its cursor in one transaction, each change in its own savepoint), then refreshes
// rights, agencies, rate, company map and server domain, and records the time of the run.
//
// One run at a time: a call during a run shares that run's result; a call after it starts a new one. A run never
// throws; its BilanSync carries the error that ended it. The device-revoked, company-suspended and not-a-member
// errors also close the session. UI thread only; the engine must outlive the runs it started.
class MoteurSync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoteurSync)

public:
    static constexpr int tailleLot = 100;

    // domaine may be null (no server-domain refresh). `horloge` must outlive the engine.
    MoteurSync(ServiceDomaine *domaine,
        Base &base,
        ApiSync &api,
        Session &session,
        const Horloge &horloge = Horloge::systeme());
    ~MoteurSync() override;

    QCoro::Task<BilanSync> synchroniser();
    [[nodiscard]] bool enCours() const
    {
        return m_enCours.has_value();
    }

private:
    struct Compteurs {
        int envoyees = 0;
        int refusees = 0;
        int recues = 0;
    };

    QCoro::Task<> _lancer(std::shared_ptr<QPromise<BilanSync>> promesse);
    QCoro::Task<BilanSync> _executer();
    QCoro::Task<> _pousser(std::shared_ptr<Compteurs> compteurs);
    QCoro::Task<> _tirer(std::shared_ptr<Compteurs> compteurs, std::shared_ptr<AppliquerPull> applicateur);
    QCoro::Task<> _profil(std::shared_ptr<AppliquerPull> applicateur);

    ServiceDomaine *m_domaine;
    Base &m_base;
    ApiSync &m_api;
    Session &m_session;
    const Horloge &m_horloge;
    std::optional<QFuture<BilanSync>> m_enCours;
};
