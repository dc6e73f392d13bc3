/*
 * Checks the local server's decimal arithmetic on exact fractions: converting an amount between
 * two currencies, reading and writing decimal text, and rounding. Amounts are integers in the
 * smallest unit in use, cents for USD and whole francs for CDF.
 */
#include "DecimalTexte.h"

#include <gtest/gtest.h>

namespace
{
using Json = nlohmann::ordered_json;

struct CasConversion {
    std::int64_t montant;
    const char *source;
    const char *cible;
    const char *taux;
    std::optional<std::int64_t> attendu;
};

void PrintTo(const CasConversion &cas, std::ostream *sortie)
{
    *sortie << cas.montant << " " << cas.source << " -> " << cas.cible << " at " << cas.taux;
}

class ConversionServeur : public testing::TestWithParam<CasConversion>
{
};

TEST_P(ConversionServeur, ArronditCommeLeClient)
{
    const auto &cas = GetParam();
    const Json taux{ { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", cas.taux } };
    EXPECT_EQ(DecimalTexte::convertir(cas.montant, cas.source, cas.cible, taux), cas.attendu);
}

// 10 000 CDF make 357.14 cents, kept as 357, and going back gives 357 x 28 = 9 996, so a round
// trip may lose a little. 2 CDF at 400 is exactly half a cent and goes away from zero, to 1 or -1.
// With equal currencies the zero rate does not matter; otherwise a zero rate or a currency outside
// the pair gives no result.
INSTANTIATE_TEST_SUITE_P(Taux,
    ConversionServeur,
    testing::Values(CasConversion{ 1050, "USD", "CDF", "2800", 29400 },
        CasConversion{ 10000, "CDF", "USD", "2800", 357 },
        CasConversion{ 357, "USD", "CDF", "2800", 9996 },
        CasConversion{ 1, "CDF", "USD", "2800", 0 },
        CasConversion{ 2, "CDF", "USD", "400", 1 },
        CasConversion{ -2, "CDF", "USD", "400", -1 },
        CasConversion{ 5, "CDF", "CDF", "0", 5 },
        CasConversion{ 5, "TZS", "USD", "2800", std::nullopt },
        CasConversion{ 5, "CDF", "USD", "0", std::nullopt },
        CasConversion{ 5, "EUR", "USD", "2800", std::nullopt }));

TEST(DecimalTexte, LitEtEcritLeTexteDecimal)
{
    const struct {
        const char *lu;
        const char *ecrit;
    } cas[] = {
        { "2.50", "2.5" }, { "3", "3" }, { "-1.50", "-1.5" }, { "0.000", "0" }, { "007.25", "7.25" }, { ".5", "0.5" }
    };
    for (const auto &c : cas) {
        const auto valeur = DecimalTexte::lireTexte(c.lu);
        ASSERT_TRUE(valeur) << c.lu;
        EXPECT_EQ(DecimalTexte::ecrire(*valeur), c.ecrit) << c.lu;
    }
    for (const char *refuse : { "", "-", ".", "1e3", "1.2.3", "abc", "1,5", "+1" })
        EXPECT_FALSE(DecimalTexte::lireTexte(refuse)) << refuse;
    // A fraction without a finite decimal form is cut to ten places.
    EXPECT_EQ(DecimalTexte::ecrire(DecimalTexte::Rationnel(1, 3)), "0.3333333333");
    EXPECT_EQ(DecimalTexte::arrondir(DecimalTexte::Rationnel(-5, 2)), -3);
    EXPECT_EQ(DecimalTexte::arrondir(DecimalTexte::Rationnel(5, 2)), 3);
}
}
