/*
 * Tests the exact decimal number that amounts and rates are built on: reading its text form,
 * writing it back normalised, rounding, arithmetic and comparison. Most checks compare the output
 * of texte(), so a wrong digit shows directly. Reading is strict here: spaces and decimal commas
 * are refused, although the reading of user amounts accepts them.
 */
#include "domaine/Decimal.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Aides.h"

using namespace Qt::StringLiterals;

namespace
{

// Plain text of a power of ten, which the clamped cases need: two zeros give 100, or -100 when
// negative.
QString _puissance(int zeros, bool negatif = false)
{
    return (negatif ? QStringLiteral("-1") : QStringLiteral("1")) + QString(zeros, u'0');
}

struct CasLecture {
    QString texte;
    std::optional<QString> attendu; // plain text of the value, or nothing when the text is not a number
};

void PrintTo(const CasLecture &c, std::ostream *os)
{
    *os << c.texte.toStdString();
}

class DecimalLecture : public ::testing::TestWithParam<CasLecture>
{
};

TEST_P(DecimalLecture, LitLaGrammaireEtEcritLeTexteNormalise)
{
    const auto lu = Decimal::lire(GetParam().texte);
    // Stops the case when only one side has a value, so the dereference of the expected text below
    // cannot hit an empty optional.
    ASSERT_EQ(lu.has_value(), GetParam().attendu.has_value()) << GetParam().texte.toStdString();
    if (lu) {
        EXPECT_EQ(lu->texte(), *GetParam().attendu);
    }
}

// Non-zero values are held between 1e-100 and 1e100 in magnitude, sign kept. 123e99 is 1.23e101,
// so it becomes 1e100, and 9e-101 becomes 1e-100 instead of vanishing to 0. Zero stays 0 whatever
// its exponent, and -0 loses its sign. Only ASCII digits count: the last two cases are digits of
// other scripts.
INSTANTIATE_TEST_SUITE_P(Textes,
    DecimalLecture,
    ::testing::Values(CasLecture{ u"0"_s, u"0"_s },
        CasLecture{ u"-0"_s, u"0"_s },
        CasLecture{ u"-0.000"_s, u"0"_s },
        CasLecture{ u"2800"_s, u"2800"_s },
        CasLecture{ u"0.5"_s, u"0.5"_s },
        CasLecture{ u"12.750"_s, u"12.75"_s },
        CasLecture{ u"-1.5"_s, u"-1.5"_s },
        CasLecture{ u"+3"_s, u"3"_s },
        CasLecture{ u"5."_s, u"5"_s },
        CasLecture{ u".5"_s, u"0.5"_s },
        CasLecture{ u"-.25"_s, u"-0.25"_s },
        // leading zeros must not read as octal
        CasLecture{ u"007"_s, u"7"_s },
        CasLecture{ u"0010.0100"_s, u"10.01"_s },
        CasLecture{ u"1e3"_s, u"1000"_s },
        CasLecture{ u"1E-2"_s, u"0.01"_s },
        CasLecture{ u"1.5e+1"_s, u"15"_s },
        CasLecture{ u"-2.5e-3"_s, u"-0.0025"_s },
        CasLecture{ u"0e999999999"_s, u"0"_s },
        // exponents clamp the magnitude at once
        CasLecture{ u"1e999999999"_s, _puissance(100) },
        CasLecture{ u"-1e999999999"_s, _puissance(100, true) },
        CasLecture{ u"1e99999999999999999999999999"_s, _puissance(100) },
        CasLecture{ u"123e99"_s, _puissance(100) },
        CasLecture{ u"9e99"_s, u"9"_s + QString(99, u'0') },
        // at the limits: the order of magnitude alone decides
        CasLecture{ u"1e100"_s, _puissance(100) },
        CasLecture{ u"1.5e100"_s, _puissance(100) },
        CasLecture{ u"9.5e99"_s, u"95"_s + QString(98, u'0') },
        CasLecture{ u"1e-100"_s, u"0."_s + QString(99, u'0') + u'1' },
        CasLecture{ u"1.5e-100"_s, u"0."_s + QString(99, u'0') + u"15"_s },
        CasLecture{ u"9e-101"_s, u"0."_s + QString(99, u'0') + u'1' },
        CasLecture{ u"1e-999999999"_s, u"0."_s + QString(99, u'0') + u'1' },
        CasLecture{ u"-1e-99999999999999999999"_s, u"-0."_s + QString(99, u'0') + u'1' },
        CasLecture{ u"0.00000000000000000000000001e-99"_s, u"0."_s + QString(99, u'0') + u'1' },
        CasLecture{ u""_s, std::nullopt },
        CasLecture{ u"-"_s, std::nullopt },
        CasLecture{ u"+"_s, std::nullopt },
        CasLecture{ u"."_s, std::nullopt },
        CasLecture{ u"-."_s, std::nullopt },
        CasLecture{ u"e5"_s, std::nullopt },
        CasLecture{ u".e5"_s, std::nullopt },
        CasLecture{ u"1e"_s, std::nullopt },
        CasLecture{ u"1e+"_s, std::nullopt },
        CasLecture{ u"1e1.5"_s, std::nullopt },
        CasLecture{ u"1,5"_s, std::nullopt },
        CasLecture{ u" 1"_s, std::nullopt },
        CasLecture{ u"1 "_s, std::nullopt },
        CasLecture{ u"1..2"_s, std::nullopt },
        CasLecture{ u"1.2.3"_s, std::nullopt },
        CasLecture{ u"--1"_s, std::nullopt },
        CasLecture{ u"0x10"_s, std::nullopt },
        CasLecture{ u"inf"_s, std::nullopt },
        CasLecture{ u"NaN"_s, std::nullopt },
        CasLecture{ u"\u0661\u0662"_s, std::nullopt },
        CasLecture{ u"\uff11"_s, std::nullopt }));

struct CasArrondi {
    const char *valeur;
    std::int64_t entier;
};

TEST(Decimal, ArronditAuDemiLoinDeZeroEtBorneAuxLimitesInt64)
{
    // Rounding comes before the limit check. 9223372036854775807.5 rounds up past the largest
    // int64 and is brought back to it, while -9223372036854775807.5 rounds to exactly min64, which
    // still fits.
    const CasArrondi cas[] = {
        { "2.5", 3 },
        { "-2.5", -3 },
        { "0.5", 1 },
        { "-0.5", -1 },
        { "2.4999999999", 2 },
        { "-2.4999999999", -2 },
        { "2.5000000001", 3 },
        { "7", 7 },
        { "1e30", max64 },
        { "-1e30", min64 },
        { "9223372036854775807.4", max64 },
        { "9223372036854775807.5", max64 },
        { "-9223372036854775808.4", min64 },
        { "-9223372036854775808.5", min64 },
        { "-9223372036854775807.5", min64 },
    };
    for (const auto &c : cas) {
        const auto valeur = Decimal::lire(QString::fromLatin1(c.valeur));
        ASSERT_TRUE(valeur) << c.valeur;
        EXPECT_EQ(valeur->versInt64(), c.entier) << c.valeur;
    }
}

TEST(Decimal, ArronditAuNombreDePlacesDemande)
{
    // One rounding must look at the full value: 3.57142857144999 goes down at 10 places, although
    // rounding it to 11 places first would give 3.57142857145, which goes up.
    const struct {
        const char *valeur;
        int places;
        const char *attendu;
    } cas[] = {
        { "3.57142857145", 10, "3.5714285715" },
        { "3.57142857144999", 10, "3.5714285714" },
        { "-0.125", 2, "-0.13" },
        { "0.125", 2, "0.13" },
        { "0.124", 2, "0.12" },
        { "12.5", 0, "13" },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(
            Decimal::lire(QString::fromLatin1(c.valeur))->arrondi(c.places).texte(), QString::fromLatin1(c.attendu))
            << c.valeur;
    }
}

TEST(Decimal, CalculeExactementSansVirguleFlottante)
{
    const Decimal dixieme = *Decimal::lire(u"0.1");
    EXPECT_EQ((dixieme + *Decimal::lire(u"0.2")).texte(), u"0.3"_s);
    EXPECT_EQ((*Decimal::lire(u"1.5") * Decimal(333)).texte(), u"499.5"_s);
    EXPECT_EQ((Decimal(1) - dixieme).texte(), u"0.9"_s);
    EXPECT_EQ((-dixieme).texte(), u"-0.1"_s);
    EXPECT_EQ((Decimal(10) / Decimal(4)).texte(), u"2.5"_s);
    // echelle moves the decimal point: -2 turns 150 cents into 1.5 units, and 3 turns 0.1 into
    // 100.
    EXPECT_EQ(Decimal(150).echelle(-2).texte(), u"1.5"_s);
    EXPECT_EQ(dixieme.echelle(3).texte(), u"100"_s);
    // Starts at zero. Ten additions of 0.1 must give exactly 1, where binary doubles end just
    // below it.
    Decimal somme;
    for (int i = 0; i < 10; ++i) {
        somme += dixieme;
    }
    EXPECT_EQ(somme, Decimal(1));
}

TEST(Decimal, EcritUnQuotientSansFinArrondiAVingtPlaces)
{
    // A quotient without end is cut to twenty places in its text, and the last digit is rounded:
    // 2/3 ends in 7.
    EXPECT_EQ((Decimal(1) / Decimal(3)).texte(), u"0.33333333333333333333"_s);
    EXPECT_EQ((Decimal(-2) / Decimal(3)).texte(), u"-0.66666666666666666667"_s);
    // The value keeps more digits than the text shows. Had 1/7 been rounded to twenty places
    // before the multiplication, the result would be 0.99999999999999999998.
    EXPECT_EQ((Decimal(1) / Decimal(7) * Decimal(7)).texte(), u"1"_s);
}

TEST(Decimal, RefuseLaDivisionParZero)
{
    // A default Decimal is zero, and dividing by it throws an ErreurArgument instead of giving an
    // infinite value.
    EXPECT_EQ(messageErreur([] { (void)(Decimal(1) / Decimal()); }), u"Division par zéro."_s);
}

TEST(Decimal, CompareLesValeursPasLesTextes)
{
    // Trailing zeros do not count: 1.50 equals 1.5, and 5 is at most 5.000.
    EXPECT_EQ(*Decimal::lire(u"1.50"), *Decimal::lire(u"1.5"));
    EXPECT_LT(*Decimal::lire(u"-2"), *Decimal::lire(u"-1.5"));
    EXPECT_GT(*Decimal::lire(u"0.0001"), Decimal());
    EXPECT_LE(*Decimal::lire(u"5"), *Decimal::lire(u"5.000"));
    EXPECT_EQ(Decimal(-3).signe(), -1);
    // A negative zero counts as zero, so code testing for it need not care about the sign in the
    // text.
    EXPECT_TRUE(Decimal::lire(u"-0.0")->estNul());
}

}
