#pragma once

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "donnees/api/ApiSync.h"

// An in-process ApiSync: answers scripted per endpoint (a value or an error, optionally held until released), then
// defaults (every operation accepted, one empty last page, an empty profile). Records every call.
class FauxApiSync final : public ApiSync
{
public:
    using Json = nlohmann::ordered_json;

    // Held answers wait until liberer() is called.
    class Retenue
    {
    public:
        Retenue();
        void liberer();
        [[nodiscard]] QFuture<void> futur() const;

    private:
        std::shared_ptr<QPromise<void>> m_promesse;
    };

    struct Reponse {
        Json valeur;
        std::exception_ptr erreur;
    };

    FauxApiSync() = default;
    ~FauxApiSync() override = default;

    QCoro::Task<QList<ResultatOperation>> push(QList<OperationAEnvoyer> operations) override;
    QCoro::Task<Json> pull(QString curseur) override;
    QCoro::Task<Json> moi() override;

    // Scripting.
    void ajouterPage(Json page);
    void ajouterPage(Json changements, Json curseurSuivant, bool fini);
    void echouerPull(std::exception_ptr erreur);
    void ajouterMoi(Json reponse);
    void echouerMoi(std::exception_ptr erreur);
    void echouerPush(std::exception_ptr erreur);
    // The next call of that endpoint waits until the hold is released.
    std::shared_ptr<Retenue> retenirPull();
    std::shared_ptr<Retenue> retenirPush();
    // The verdict of each pushed operation: an answer to add (none: not mentioned). Default: accepted.
    std::function<std::optional<ResultatOperation>(const OperationAEnvoyer &)> verdict;
    // Called when a push arrives, before it is answered.
    std::function<void(const QList<OperationAEnvoyer> &)> aLaReception;

    // Record.
    QList<QList<OperationAEnvoyer>> pushs;
    QStringList curseurs;
    int appelsMoi = 0;

private:
    static QCoro::Task<Json> repondre(std::deque<Reponse> *file, std::shared_ptr<Retenue> retenue, Json parDefaut);

    std::shared_ptr<Retenue> m_retenuePull;
    std::shared_ptr<Retenue> m_retenuePush;
    std::deque<Reponse> m_pulls;
    std::deque<Reponse> m_mois;
    std::deque<Reponse> m_pushs;
};
