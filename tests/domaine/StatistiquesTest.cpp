/*
 * Covers the percentage change between two figures and the reading of the statistics reply into a
 * Statistiques object whose sums are then queried. The change is tested by a parameterised suite,
 * the reading by JSON literals. Reading is tolerant: entries or sections of the wrong shape are
 * left out and missing figures count 0, without an exception.
 */
#include "domaine/Statistiques.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{

using Json = nlohmann::ordered_json;
constexpr qint64 maxi = std::numeric_limits<qint64>::max();
constexpr qint64 mini = std::numeric_limits<qint64>::min();

// An empty pourcent means no change can be given, which is the case when precedent is 0.
struct CasEvolution {
    const char *nom;
    qint64 precedent;
    qint64 courant;
    std::optional<qint64> pourcent;
};

class Evolution : public ::testing::TestWithParam<CasEvolution>
{
};

// The difference is divided by the absolute value of precedent, so its sign follows the direction
// of the move: from -100 to 50 is +150. From 8 to 9 is 12.5, rounded to 13, and from 8 to 7 is
// -12.5, rounded to -13. From mini to maxi the difference does not fit in a qint64, yet 200 is
// expected; from 1 to maxi the result itself is too large and stops at maxi.
TEST_P(Evolution, SurLaValeurAbsolueDuPrecedentArrondieLoinDeZero)
{
    EXPECT_EQ(evolutionPourcent(GetParam().precedent, GetParam().courant), GetParam().pourcent);
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Evolution,
    ::testing::Values(CasEvolution{ "precedentNulSansEvolution", 0, 500, std::nullopt },
        CasEvolution{ "egalite", 1000, 1000, 0 },
        CasEvolution{ "hausse", 1000, 1500, 50 },
        CasEvolution{ "baisse", 1000, 250, -75 },
        // A move up from a negative year is a rise, not "-150 %".
        CasEvolution{ "precedentNegatifVersPositif", -100, 50, 150 },
        CasEvolution{ "precedentNegatifPlusBas", -100, -150, -50 },
        CasEvolution{ "demiVersLeHaut", 8, 9, 13 },
        CasEvolution{ "demiVersLeBas", 8, 7, -13 },
        CasEvolution{ "tiers", 3, 4, 33 },
        CasEvolution{ "deuxTiers", 3, 5, 67 },
        CasEvolution{ "sansDebordement", mini, maxi, 200 },
        CasEvolution{ "sature", 1, maxi, maxi }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(Statistiques, LitLaReponseEtSesSommes)
{
    const Json reponse = Json::parse(R"({
        "par_mois": [
            {"annee": 2024, "mois": 1, "chiffre_affaires": 1000, "marge": 200},
            {"annee": 2024, "mois": 2, "chiffre_affaires": 500.9},
            {"annee": 2023, "mois": 1, "chiffre_affaires": 300, "marge": null},
            {"annee": 2024, "mois": 2, "chiffre_affaires": 100},
            "pas un objet",
            {"annee": 2024, "mois": 3}
        ],
        "par_categorie": [{"categorie": "Boissons", "chiffre_affaires": 1200}, {"chiffre_affaires": 400}],
        "meilleurs": [{"article": "Savon", "quantite": 2.5, "chiffre_affaires": 900}, {"quantite": "3"}],
        "valeur_stock": 12345
    })");
    const Statistiques s = Statistiques::lire(reponse);
    // Six entries were sent; the bare string is skipped, while the month without figures is kept.
    ASSERT_EQ(s.parMois.size(), 5);
    // The decimal part of 500.9 is cut off, not rounded. February appears twice and both entries
    // are added.
    EXPECT_EQ(s.ventes(2024), 1000 + 500 + 100 + 0);
    EXPECT_EQ(s.ventes(2023), 300);
    EXPECT_EQ(s.ventes(2024, 2), 600);
    EXPECT_EQ(s.ventes(2022, 2), 0);
    EXPECT_EQ(s.marge(2024), 200);
    // A null margin counts 0, as does an absent one.
    EXPECT_EQ(s.marge(2023), 0);
    EXPECT_TRUE(s.aUneMarge());
    ASSERT_EQ(s.parCategorie.size(), 2);
    EXPECT_EQ(s.parCategorie.at(1).nom, QStringLiteral("—"));
    EXPECT_EQ(s.totalCategories(), 1600);
    ASSERT_EQ(s.meilleurs.size(), 2);
    // The JSON number 2.5 is held as text.
    EXPECT_EQ(s.meilleurs.at(0).quantite, QStringLiteral("2.5"));
    EXPECT_EQ(s.meilleurs.at(1).article, std::nullopt);
    EXPECT_EQ(s.meilleurs.at(1).chiffreAffaires, 0);
    EXPECT_EQ(s.valeurStock, 12345);
}

TEST(Statistiques, ReponseVideOuDAutreFormeSansFigure)
{
    // Wrong roots come first, then a valid root whose sections have the wrong type.
    for (const char *texte : { R"({})", R"([])", R"("texte")", R"({"par_mois": {}, "meilleurs": 3})" }) {
        const Statistiques s = Statistiques::lire(Json::parse(texte));
        EXPECT_TRUE(s.parMois.isEmpty()) << texte;
        EXPECT_TRUE(s.parCategorie.isEmpty()) << texte;
        EXPECT_TRUE(s.meilleurs.isEmpty()) << texte;
        EXPECT_FALSE(s.valeurStock.has_value()) << texte;
        EXPECT_FALSE(s.aUneMarge()) << texte;
    }
}

} // namespace
