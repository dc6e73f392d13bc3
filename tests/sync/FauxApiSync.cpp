/*
 * Plays the server for the engine without any network. Each endpoint records its call first and
 * then awaits repondre, which waits for a hold if one was set and takes the next scripted answer,
 * or the default when none is left. Because the record comes before the wait, a test can see that
 * a held call has arrived, act in the meantime and then release it.
 */
#include "FauxApiSync.h"

#include <QCoroFuture>
#include <utility>

FauxApiSync::Retenue::Retenue()
    : m_promesse(std::make_shared<QPromise<void>>())
{
    m_promesse->start();
}

void FauxApiSync::Retenue::liberer()
{
    m_promesse->finish();
}

QFuture<void> FauxApiSync::Retenue::futur() const
{
    return m_promesse->future();
}

// The queue is looked at only after the hold is released, so an answer scripted during the wait
// still counts for this call.
QCoro::Task<FauxApiSync::Json> FauxApiSync::repondre(
    std::deque<Reponse> *file, std::shared_ptr<Retenue> retenue, Json parDefaut)
{
    if (retenue)
        co_await retenue->futur();
    if (file->empty())
        co_return parDefaut;
    Reponse r = std::move(file->front());
    // Removed before a possible throw, so a scripted error strikes one call and the next one moves
    // on.
    file->pop_front();
    if (r.erreur)
        std::rethrow_exception(r.erreur);
    co_return r.valeur;
}

QCoro::Task<QList<ResultatOperation>> FauxApiSync::push(QList<OperationAEnvoyer> operations)
{
    pushs.append(operations);
    if (aLaReception)
        aLaReception(operations);
    // Only an error matters here, and the returned value is dropped. The exchange clears the hold,
    // so it delays this call alone.
    co_await repondre(&m_pushs, std::exchange(m_retenuePush, nullptr), Json());
    QList<ResultatOperation> resultats;
    for (const auto &op : operations) {
        if (verdict) {
            if (auto r = verdict(op))
                resultats.append(*r);
        } else {
            resultats.append({ op.id, QStringLiteral("accepte"), std::nullopt });
        }
    }
    co_return resultats;
}

QCoro::Task<FauxApiSync::Json> FauxApiSync::pull(QString curseur)
{
    curseurs.append(curseur);
    // Built outside the co_await: GCC 12 mishandles braced lists inside one.
    Json parDefaut = Json::object();
    parDefaut["changements"] = Json::array();
    // Echoes the caller's cursor, so a default page leaves the stored position unchanged.
    parDefaut["curseur_suivant"] = curseur.toStdString();
    parDefaut["fini"] = true;
    co_return co_await repondre(&m_pulls, std::exchange(m_retenuePull, nullptr), std::move(parDefaut));
}

QCoro::Task<FauxApiSync::Json> FauxApiSync::moi()
{
    ++appelsMoi;
    Json parDefaut = Json::object();
    parDefaut["droits"] = Json::array();
    parDefaut["agences"] = Json::array();
    parDefaut["taux"] = nullptr;
    co_return co_await repondre(&m_mois, nullptr, std::move(parDefaut));
}

void FauxApiSync::ajouterPage(Json page)
{
    // An empty exception pointer marks the answer as a value.
    m_pulls.push_back({ std::move(page), {} });
}

void FauxApiSync::ajouterPage(Json changements, Json curseurSuivant, bool fini)
{
    ajouterPage(Json{ { "changements", std::move(changements) },
        { "curseur_suivant", std::move(curseurSuivant) },
        { "fini", fini } });
}

void FauxApiSync::echouerPull(std::exception_ptr erreur)
{
    m_pulls.push_back({ Json(), std::move(erreur) });
}

void FauxApiSync::ajouterMoi(Json reponse)
{
    m_mois.push_back({ std::move(reponse), {} });
}

void FauxApiSync::echouerMoi(std::exception_ptr erreur)
{
    m_mois.push_back({ Json(), std::move(erreur) });
}

void FauxApiSync::echouerPush(std::exception_ptr erreur)
{
    m_pushs.push_back({ Json(), std::move(erreur) });
}

std::shared_ptr<FauxApiSync::Retenue> FauxApiSync::retenirPull()
{
    m_retenuePull = std::make_shared<Retenue>();
    return m_retenuePull;
}

std::shared_ptr<FauxApiSync::Retenue> FauxApiSync::retenirPush()
{
    m_retenuePush = std::make_shared<Retenue>();
    return m_retenuePush;
}
