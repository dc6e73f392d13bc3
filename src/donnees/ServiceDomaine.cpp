/*
 * Keeps the server domain in step with what is stored and with what the server proposes.
 * actualiser() asks candidate domains in turn and hands the first usable answer to appliquer(),
 * which checks the proposition, makes it current and stores it for the next charger().
 */
#include "donnees/ServiceDomaine.h"

#include "config.h"
#include "plateforme/coeur/CoffreSecurise.h"

#include <nlohmann/json.hpp>

namespace
{

const QString cleDomaine = QStringLiteral("domaine");

}

// An empty list is kept as given and means no fallback; the built-in domains come in when no list
// is passed.
ServiceDomaine::ServiceDomaine(CoffreSecurise &coffre, std::optional<QStringList> secours)
    : m_coffre(coffre)
    , m_secours(secours ? std::move(*secours) : Config::domainesSecours())
{
}

ServiceDomaine::~ServiceDomaine() = default;

const QStringList &ServiceDomaine::secours() const
{
    return m_secours;
}

QCoro::Task<> ServiceDomaine::charger()
{
    const std::optional<QString> stocke = co_await m_coffre.lire(cleDomaine);
    if (stocke && Config::domaineValide(*stocke))
        Config::definirDomaineServeur(*stocke);
}

QCoro::Task<bool> ServiceDomaine::appliquer(nlohmann::ordered_json proposition)
{
    if (!proposition.is_string())
        co_return false;
    const QString domaine = QString::fromStdString(proposition.get<std::string>()).trimmed().toLower();
    if (!Config::domaineValide(domaine) || domaine == Config::domaineServeur())
        co_return false;
    Config::definirDomaineServeur(domaine);
    co_await m_coffre.ecrire(cleDomaine, domaine);
    co_return true;
}

QCoro::Task<bool> ServiceDomaine::actualiser(LecteurConfiguration lecteur)
{
    // The current domain is asked first and duplicates are dropped: current A with fallbacks B, A,
    // B gives A, B.
    QStringList candidats{ Config::domaineServeur() };
    for (const QString &domaine : std::as_const(m_secours)) {
        if (!candidats.contains(domaine))
            candidats.append(domaine);
    }
    for (const QString &candidat : std::as_const(candidats)) {
        // Any failure counts as a candidate that did not answer.
        std::optional<bool> decision;
        try {
            const nlohmann::ordered_json reponse = co_await lecteur(candidat);
            if (reponse.is_object()) {
                // Kept out of the awaited expression: GCC 12 mishandles temporaries of a conditional there.
                nlohmann::ordered_json proposition;
                if (const auto trouve = reponse.find("domaine"); trouve != reponse.end())
                    proposition = *trouve;
                decision = co_await appliquer(std::move(proposition));
            }
        } catch (...) {
            decision.reset();
        }
        // A decision of false also ends the search, because that domain did answer. An empty
        // decision, left by an exception or an answer that is not an object, moves on to the next
        // candidate.
        if (decision)
            co_return *decision;
    }
    co_return false;
}
