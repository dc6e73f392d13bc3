/*
 * Checks how much of each article a cart asks for, in base units, and which articles the agency's
 * stock cannot cover. Each case fills a Panier line by line, then gives it to demandeParArticle
 * for the sums and to articlesEnManque, with a table of stocks, for the shortages. Lines of the
 * same article in different packagings add up before the comparison.
 */
#include "donnees/requetes/DemandePanier.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "domaine/Panier.h"

using namespace Qt::StringLiterals;

namespace
{

// Sodas by the pack of 6 and by the bottle, one soda with a factor that does not read, and a delivery service.
ArticleVente articleDemande(
    const char *article, const char *conditionnement, const char *facteur, bool stockable = true)
{
    // The identifiers also serve as names, so a case needs only short texts. The price is fixed
    // because no check here depends on it.
    return ArticleVente{ .articleId = QString::fromLatin1(article),
        .photo = std::nullopt,
        .conditionnementId = QString::fromLatin1(conditionnement),
        .nom = QString::fromLatin1(article),
        .conditionnement = QString::fromLatin1(conditionnement),
        .prixVente = 1000,
        .devisePrix = std::nullopt,
        .facteur = QString::fromLatin1(facteur),
        .stockable = stockable };
}

struct LigneDemande {
    const char *article;
    const char *conditionnement;
    const char *facteur;
    // Must read as a decimal, since the test uses the result of Decimal::lire without checking it.
    // The factor has no such rule: one case gives a word on purpose.
    const char *quantite;
    bool stockable = true;
};

struct CasDemande {
    const char *nom;
    std::vector<LigneDemande> lignes;
    // Agency stock in base units.
    std::vector<std::pair<const char *, int>> stocks;
    // Demand in base units of the soda.
    const char *demandeSoda;
    QStringList manques;
};

void PrintTo(const CasDemande &cas, std::ostream *os)
{
    *os << cas.nom;
}

class DemandeDuPanier : public ::testing::TestWithParam<CasDemande>
{
};

TEST_P(DemandeDuPanier, SommeLesLignesDeLArticleContreSonStock)
{
    const CasDemande &c = GetParam();
    Panier panier(u"CDF"_s, Taux(u"USD"_s, u"CDF"_s, Decimal(2800)));
    for (const LigneDemande &l : c.lignes)
        panier.ajouter(articleDemande(l.article, l.conditionnement, l.facteur, l.stockable),
            *Decimal::lire(QString::fromLatin1(l.quantite)));
    // An article that the case does not list stays absent from the table, which means an unknown
    // stock and not a stock of 0.
    QHash<QString, Decimal> stocks;
    for (const auto &[article, stock] : c.stocks)
        stocks.insert(QString::fromLatin1(article), Decimal(stock));

    // Only the soda's demand is compared. When the cart holds no soda, value() returns a default
    // Decimal, which must equal 0.
    EXPECT_EQ(demandeParArticle(panier).value(u"soda"_s), *Decimal::lire(QString::fromLatin1(c.demandeSoda)));
    const QSet<QString> manques = articlesEnManque(panier, stocks);
    EXPECT_EQ(manques, QSet<QString>(c.manques.cbegin(), c.manques.cend()));
}

// Being short means asking strictly more than the stock. Half a pack of 6 asks 0.5 × 6 = 3, over a
// stock of 2. The factor "six" does not read and counts as 1, so 4 units ask 4, over 3. Nine packs
// ask 54 but are not short, as no stock is known. With two articles, 6 sodas fit in 10 while 5
// waters exceed 4.
INSTANTIATE_TEST_SUITE_P(DemandePanier,
    DemandeDuPanier,
    ::testing::Values(CasDemande{ "panierVide", {}, { { "soda", 0 } }, "0", {} },
        // 2 packs of 6 and 3 bottles ask 15 bottles: short of 14, enough with 15.
        CasDemande{ "conditionnementsAdditionnes",
            { { "soda", "pack", "6", "2" }, { "soda", "bouteille", "1", "3" } },
            { { "soda", 14 } },
            "15",
            { u"soda"_s } },
        CasDemande{ "egalAuStockSuffit",
            { { "soda", "pack", "6", "2" }, { "soda", "bouteille", "1", "3" } },
            { { "soda", 15 } },
            "15",
            {} },
        CasDemande{ "quantiteDecimale", { { "soda", "pack", "6", "0.5" } }, { { "soda", 2 } }, "3", { u"soda"_s } },
        CasDemande{
            "facteurIllisibleCompteUn", { { "soda", "vrac", "six", "4" } }, { { "soda", 3 } }, "4", { u"soda"_s } },
        CasDemande{ "stockInconnuJamaisCourt", { { "soda", "pack", "6", "9" } }, {}, "54", {} },
        CasDemande{ "chaqueArticleContreLeSien",
            { { "soda", "pack", "6", "1" }, { "eau", "bouteille", "1", "5" } },
            { { "soda", 10 }, { "eau", 4 } },
            "6",
            { u"eau"_s } },
        CasDemande{ "unServiceNEstJamaisCourt",
            { { "livraison", "course", "1", "3", false } },
            { { "livraison", 0 } },
            "0",
            {} }),
    [](const auto &info) { return std::string(info.param.nom); });

}
