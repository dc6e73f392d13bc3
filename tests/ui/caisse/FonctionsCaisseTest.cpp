/*
 * Checks the helpers that turn till data into what is shown or sold: minor-unit amounts into plain
 * decimal text, nature codes into labels in three languages, and a loaded article plus a chosen
 * packaging into a cart article. The tests call these functions directly, with no window or
 * database, and compare whole results, so a change of wording or format shows up here. Amount
 * cases run as a parameterised suite; the others build their data inline.
 */
#include "ui/ecrans/caisse/EcranCaisse.h"

#include <QLocale>
#include <limits>

#include <gtest/gtest.h>

#include "domaine/Erreurs.h"
#include "donnees/base/ArticleCaisse.h"
#include "l10n/L.h"

namespace
{

struct CasMajeur {
    std::int64_t mineur;
    const char *devise;
    const char *attendu;
};

class EnMajeur : public ::testing::TestWithParam<CasMajeur>
{
};

TEST_P(EnMajeur, EcritLeMontantSansZeroNiGroupement)
{
    EXPECT_EQ(enMajeur(GetParam().mineur, QString::fromLatin1(GetParam().devise)), QString::fromLatin1(GetParam().attendu));
}

// USD has two decimals and trailing zeros are dropped, so 12340 gives 123.4 and 1200 gives 12. CDF
// and TZS have none, so 1500 stays 1500. The lowest 64-bit value is included because its absolute
// value does not fit in the same signed type.
INSTANTIATE_TEST_SUITE_P(Montants,
    EnMajeur,
    ::testing::Values(CasMajeur{ 12340, "USD", "123.4" },
        CasMajeur{ 12345, "USD", "123.45" },
        CasMajeur{ 1200, "USD", "12" },
        CasMajeur{ 5, "USD", "0.05" },
        CasMajeur{ -50, "USD", "-0.5" },
        CasMajeur{ 0, "USD", "0" },
        CasMajeur{ 1500, "CDF", "1500" },
        CasMajeur{ 1234567, "TZS", "1234567" },
        CasMajeur{ std::numeric_limits<std::int64_t>::min(), "USD", "-92233720368547758.08" }));

TEST(EnMajeur_, UneDeviseInconnueEstUneErreurDArgument)
{
    try {
        (void)enMajeur(100, QStringLiteral("EUR"));
        // Reached only if no exception came; without it, accepting EUR would pass unnoticed.
        FAIL();
    } catch (const ErreurArgument &e) {
        EXPECT_STREQ(e.what(), "Devise inconnue : EUR");
    }
}

TEST(LibelleNature, ChaqueCodeDansLesTroisLangues)
{
    struct Cas {
        const char *code, *fr, *en, *sw;
    };
    // The last two rows pin the fallback: an empty code and a wrongly capitalised "Service" both
    // get the materials label, so matching is case-sensitive.
    const Cas cas[] = {
        { "produit_fini", "Produits finis", "Finished goods", "Bidhaa zilizokamilika" },
        { "marchandise", "Marchandises", "Goods", "Bidhaa" },
        { "service", "Services", "Services", "Huduma" },
        { "matiere", "Matières", "Materials", "Malighafi" },
        { "", "Matières", "Materials", "Malighafi" },
        { "Service", "Matières", "Materials", "Malighafi" },
    };
    const auto fr = lookupL(QLocale(QStringLiteral("fr")));
    const auto en = lookupL(QLocale(QStringLiteral("en")));
    const auto sw = lookupL(QLocale(QStringLiteral("sw")));
    for (const Cas &c : cas) {
        const QString code = QString::fromLatin1(c.code);
        // Labels are read as UTF-8 because "Matières" is not ASCII.
        EXPECT_EQ(libelleNature(*fr, code), QString::fromUtf8(c.fr)) << c.code;
        EXPECT_EQ(libelleNature(*en, code), QString::fromUtf8(c.en)) << c.code;
        EXPECT_EQ(libelleNature(*sw, code), QString::fromUtf8(c.sw)) << c.code;
    }
}

TEST(ArticleVente_, PrendLeConditionnementChoisiEtLaNature)
{
    ArticleCaisse article;
    article.article.id = QStringLiteral("a1");
    article.article.nom = QStringLiteral("Savon");
    article.article.nature = QStringLiteral("marchandise");
    article.article.photo = QStringLiteral("p.jpg");
    const Conditionnement carton{ .id = QStringLiteral("c2"),
        .articleId = QStringLiteral("a1"),
        .nom = QStringLiteral("Carton"),
        .facteur = QStringLiteral("24"),
        .prixVente = 4800,
        .devisePrix = QStringLiteral("USD"),
        .estUniteBase = false };
    const ArticleVente vente = articleVente(article, carton);
    EXPECT_EQ(vente,
        (ArticleVente{ .articleId = QStringLiteral("a1"),
            .photo = QStringLiteral("p.jpg"),
            .conditionnementId = QStringLiteral("c2"),
            .nom = QStringLiteral("Savon"),
            .conditionnement = QStringLiteral("Carton"),
            .prixVente = 4800,
            .devisePrix = QStringLiteral("USD"),
            .facteur = QStringLiteral("24"),
            .stockable = true }));

    // Only the nature changes here, so the packaging cannot be what makes a service non-stockable.
    article.article.nature = QStringLiteral("service");
    EXPECT_FALSE(articleVente(article, carton).stockable);
}

}
