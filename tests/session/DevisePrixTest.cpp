/*
 * Pins the order in which a price's currency is chosen: the article's own, then the company's main
 * one, then CDF. Each row opens a new session from a hand-built login answer and compares both
 * devisePrincipale and devisePrix with the expected codes.
 */
#include "donnees/session/DevisePrix.h"

#include <gtest/gtest.h>

#include "Attendre.h"
#include "donnees/base/ArticleCaisse.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace
{

// A session opened for a company whose map carries `entreprise`.
struct SessionOuverte {
    // Declared before the session because the session is constructed from it, and members are
    // initialised in declaration order.
    CoffreMemoire coffre;
    Session session{ coffre };

    explicit SessionOuverte(Json entreprise)
    {
        attendre(session.charger());
        Json reponse = Json::parse(R"({"token": "t", "prefixe": "K7", "utilisateur": {"id": "u1", "nom": "Amina"},
            "serveur": {"domaine": "zendaro.example"}})");
        reponse["entreprise"] = std::move(entreprise);
        attendre(session.ouvrir(u"demo"_s, reponse));
    }
};

TEST(DevisePrix, LaDeviseDeLArticleSinonCelleDeLEntrepriseSinonLeFrancCongolais)
{
    const struct {
        const char *nom;
        Json entreprise;
        bool avecArticle;
        // Both nullopt and an empty string are expected to fall back to the company's currency.
        std::optional<QString> deviseArticle;
        QString principale;
        QString prix;
    } cas[] = {
        { "principale de l'entreprise", { { "devise_principale", "TZS" } }, false, std::nullopt, u"TZS"_s, u"TZS"_s },
        { "entreprise sans devise", Json::object(), false, std::nullopt, u"CDF"_s, u"CDF"_s },
        { "devise vide", { { "devise_principale", "" } }, false, std::nullopt, u"CDF"_s, u"CDF"_s },
        { "prix en dollars", { { "devise_principale", "CDF" } }, true, u"USD"_s, u"CDF"_s, u"USD"_s },
        { "prix sans devise", { { "devise_principale", "USD" } }, true, std::nullopt, u"USD"_s, u"USD"_s },
        { "prix en devise vide", { { "devise_principale", "USD" } }, true, u""_s, u"USD"_s, u"USD"_s },
    };
    for (const auto &c : cas) {
        SessionOuverte ouverte(c.entreprise);
        ArticleCaisse article;
        article.conditionnementBase.devisePrix = c.deviseArticle;
        EXPECT_EQ(devisePrincipale(ouverte.session), c.principale) << c.nom;
        // A null article stands for a price with no article at hand: with TZS as the company's
        // currency, the result is TZS.
        EXPECT_EQ(devisePrix(c.avecArticle ? &article : nullptr, ouverte.session), c.prix) << c.nom;
    }
}

}
