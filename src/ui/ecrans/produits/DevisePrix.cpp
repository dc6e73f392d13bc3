/*
 * Picks the currency code of a price: the article's own if it has one, else the company's main
 * currency, else "CDF".
 */
#include "ui/ecrans/produits/DevisePrix.h"

#include "donnees/base/ArticleCaisse.h"
#include "donnees/session/Session.h"

QString devisePrincipale(const Session &session)
{
    const auto &entreprise = session.entreprise();
    const auto devise = entreprise.find("devise_principale");
    // The type test comes first: reading a JSON null or number as a string would throw.
    if (devise != entreprise.end() && devise->is_string() && !devise->get<std::string>().empty())
        return QString::fromStdString(devise->get<std::string>());
    return QStringLiteral("CDF");
}

QString devisePrix(const ArticleCaisse *article, const Session &session)
{
    if (article && article->conditionnementBase.devisePrix && !article->conditionnementBase.devisePrix->isEmpty())
        return *article->conditionnementBase.devisePrix;
    return devisePrincipale(session);
}
