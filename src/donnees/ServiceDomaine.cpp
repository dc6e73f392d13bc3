#include "ServiceDomaine.h"

#include <QRegularExpression>

#include "config.h"
#include "plateforme/coeur/CoffreSecurise.h"

#include <nlohmann/json.hpp>

namespace
{

const QString cleDomaine = QStringLiteral("domaine");

QString &_domaineCourant()
{
    static QString domaine = Config::domaineDefaut();
    return domaine;
}

}

ServiceDomaine::ServiceDomaine(CoffreSecurise &coffre, std::optional<QStringList> secours)
    : m_coffre(coffre)
    , m_secours(secours ? std::move(*secours) : Config::domainesSecours())
{
}

ServiceDomaine::~ServiceDomaine() = default;

QString ServiceDomaine::domaineCourant()
{
    return _domaineCourant();
}

bool ServiceDomaine::valide(const QString &texte)
{
    if (texte.size() > 253)
        return false;
    // \A and \z anchor the whole text: "$" would also accept a trailing newline.
    static const QRegularExpression motif(
        QStringLiteral("\\A(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,63}\\z"));
    return motif.match(texte).hasMatch();
}

const QStringList &ServiceDomaine::secours() const
{
    return m_secours;
}

QCoro::Task<> ServiceDomaine::charger()
{
    const std::optional<QString> stocke = co_await m_coffre.lire(cleDomaine);
    if (stocke && valide(*stocke))
        _domaineCourant() = *stocke;
}

QCoro::Task<bool> ServiceDomaine::appliquer(nlohmann::ordered_json proposition)
{
    if (!proposition.is_string())
        co_return false;
    const QString domaine = QString::fromStdString(proposition.get<std::string>()).trimmed().toLower();
    if (!valide(domaine) || domaine == _domaineCourant())
        co_return false;
    _domaineCourant() = domaine;
    co_await m_coffre.ecrire(cleDomaine, domaine);
    co_return true;
}

QCoro::Task<bool> ServiceDomaine::actualiser(LecteurConfiguration lecteur)
{
    QStringList candidats{ _domaineCourant() };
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
        if (decision)
            co_return *decision;
    }
    co_return false;
}
