/*
 * Checks money handling: currencies, exchange rates, conversion, and the texts written for the
 * user or read back. Amounts are 64-bit integers in the currency's smallest unit, so 1050 in USD
 * is 10.50 $ while 1050 in CDF is 1050 FC. The two large tables are parameterized suites, each
 * case giving a value or a refusal; the smaller ones loop over a local array. Errors go through
 * messageErreur, so the exact sentence is part of what is tested.
 */
#include <QTimeZone>
#include <limits>

#include <gtest/gtest.h>

#include "Aides.h"
#include "domaine/Convertisseur.h"
#include "domaine/Devise.h"
#include "domaine/Format.h"
#include "domaine/Taux.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace
{

TEST(Devise, ConnaitTroisDevisesEtRefuseLesAutres)
{
    // No decimal count means the code must be refused. Codes match exactly: usd is unknown
    // although USD is known.
    const struct {
        QString code;
        std::optional<int> decimales;
        QString symbole;
    } cas[] = {
        { u"USD"_s, 2, u"$"_s },
        { u"CDF"_s, 0, u"FC"_s },
        { u"TZS"_s, 0, u"TSh"_s },
        { u"usd"_s, std::nullopt, u"usd"_s },
        { u"EUR"_s, std::nullopt, u"EUR"_s },
        { u""_s, std::nullopt, u""_s },
    };
    for (const auto &c : cas) {
        // For an unknown code symbole gives the code back unchanged, while decimales throws.
        EXPECT_EQ(Devise::symbole(c.code), c.symbole);
        if (c.decimales) {
            EXPECT_EQ(Devise::decimales(c.code), *c.decimales);
        } else {
            EXPECT_EQ(messageErreur([&] { (void)Devise::decimales(c.code); }), u"Devise inconnue : "_s + c.code);
        }
    }
}

TEST(Taux, ALaFormeJsonDesOperations)
{
    // The rate goes out as normalised text, 2800.50 becoming 2800.5, and not as a JSON number that
    // a reader could round to a double.
    EXPECT_EQ(_taux(u"USD"_s, u"CDF"_s, u"2800.50"_s).versJson().dump(),
        R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800.5"})");
}

struct CasConversion {
    // Also becomes part of the test's name in GoogleTest, so it must be unique and hold only
    // letters, digits and underscores.
    const char *nom;
    Taux taux;
    std::int64_t montant;
    QString source;
    QString cible;
    // Empty when the call must throw; `erreur` then holds the whole expected sentence.
    std::optional<std::int64_t> attendu;
    QString erreur;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasConversion. A failing case then shows its name instead of its raw bytes.
void PrintTo(const CasConversion &c, std::ostream *os)
{
    *os << c.nom;
}

class Conversion : public ::testing::TestWithParam<CasConversion>
{
};

TEST_P(Conversion, ConvertitOuRefuse)
{
    const CasConversion &c = GetParam();
    if (c.attendu) {
        EXPECT_EQ(Convertisseur::convertir(c.montant, c.source, c.cible, c.taux), *c.attendu);
    } else {
        EXPECT_EQ(
            messageErreur([&] { (void)Convertisseur::convertir(c.montant, c.source, c.cible, c.taux); }), c.erreur);
    }
}

// 1 USD is worth 2800 CDF: 1050 cents give 10.50 × 2800 = 29400 FC. The other way, 10000 / 2800 =
// 3.5714..., kept as 357 cents, and those convert back to 9996 FC, not 10000.
const Taux usdCdf = _taux(u"USD"_s, u"CDF"_s, u"2800"_s);

// The cases fix the order of the checks. The same currency on both sides returns the amount before
// the rate or the code is looked at; then come a zero or negative rate, an unknown source, a pair
// the rate does not join, and last an unknown target. Cases named with "avant" break two rules at
// once to show which sentence wins. Halves round away from zero: 2 / 400 = 0.005 gives 1 cent, and
// -2 gives -1. A result beyond int64 stops at its limit, as with max64 cents, which would come to
// 28 times max64.
INSTANTIATE_TEST_SUITE_P(Cas,
    Conversion,
    ::testing::Values(CasConversion{ "base_vers_cotee", usdCdf, 1050, u"USD"_s, u"CDF"_s, 29400, {} },
        CasConversion{ "cotee_vers_base", usdCdf, 10000, u"CDF"_s, u"USD"_s, 357, {} },
        CasConversion{ "aller_retour_non_inverse", usdCdf, 357, u"USD"_s, u"CDF"_s, 9996, {} },
        CasConversion{ "moins_d_un_centime", usdCdf, 1, u"CDF"_s, u"USD"_s, 0, {} },
        CasConversion{ "negatif", usdCdf, -10000, u"CDF"_s, u"USD"_s, -357, {} },
        CasConversion{ "meme_devise_taux_nul", _taux(u"USD"_s, u"CDF"_s, u"0"_s), 123, u"CDF"_s, u"CDF"_s, 123, {} },
        CasConversion{ "meme_devise_inconnue", usdCdf, 5, u"EUR"_s, u"EUR"_s, 5, {} },
        CasConversion{ "demi_centime", _taux(u"USD"_s, u"CDF"_s, u"400"_s), 2, u"CDF"_s, u"USD"_s, 1, {} },
        CasConversion{ "demi_centime_negatif", _taux(u"USD"_s, u"CDF"_s, u"400"_s), -2, u"CDF"_s, u"USD"_s, -1, {} },
        CasConversion{ "sous_le_demi", _taux(u"USD"_s, u"CDF"_s, u"400"_s), 1, u"CDF"_s, u"USD"_s, 0, {} },
        // 1 / 200.000000001 = 0.00499999999997...: rounded to 10 places first it is half a cent, so 1 cent
        CasConversion{
            "arrondi_intermediaire", _taux(u"USD"_s, u"CDF"_s, u"200.000000001"_s), 1, u"CDF"_s, u"USD"_s, 1, {} },
        // multiplying by the rate rounds nothing before the last step
        CasConversion{ "pas_d_arrondi_a_la_multiplication",
            _taux(u"USD"_s, u"CDF"_s, u"2.49999999999999"_s),
            100,
            u"USD"_s,
            u"CDF"_s,
            2,
            {} },
        CasConversion{ "taux_decimal", _taux(u"USD"_s, u"TZS"_s, u"2650.75"_s), 250, u"USD"_s, u"TZS"_s, 6627, {} },
        CasConversion{ "borne_haute", usdCdf, max64, u"USD"_s, u"CDF"_s, max64, {} },
        CasConversion{ "borne_basse", usdCdf, min64, u"USD"_s, u"CDF"_s, min64, {} },
        CasConversion{ "plus_petit_int64_vers_base", usdCdf, min64, u"CDF"_s, u"USD"_s, -329406144173384850, {} },
        CasConversion{
            "taux_nul", _taux(u"USD"_s, u"CDF"_s, u"0"_s), 1, u"USD"_s, u"CDF"_s, {}, u"Taux invalide : 0"_s },
        CasConversion{ "taux_negatif",
            _taux(u"USD"_s, u"CDF"_s, u"-2.50"_s),
            1,
            u"CDF"_s,
            u"USD"_s,
            {},
            u"Taux invalide : -2.5"_s },
        CasConversion{ "taux_ne_joint_pas",
            usdCdf,
            100,
            u"TZS"_s,
            u"USD"_s,
            {},
            u"Le taux USD/CDF ne permet pas de convertir TZS en USD"_s },
        CasConversion{ "taux_nul_avant_devise_inconnue",
            _taux(u"EUR"_s, u"CDF"_s, u"0"_s),
            1,
            u"EUR"_s,
            u"CDF"_s,
            {},
            u"Taux invalide : 0"_s },
        CasConversion{ "source_inconnue_avant_sens", usdCdf, 1, u"EUR"_s, u"USD"_s, {}, u"Devise inconnue : EUR"_s },
        CasConversion{ "sens_avant_cible_inconnue",
            usdCdf,
            1,
            u"USD"_s,
            u"EUR"_s,
            {},
            u"Le taux USD/CDF ne permet pas de convertir USD en EUR"_s },
        CasConversion{ "cible_inconnue",
            _taux(u"USD"_s, u"EUR"_s, u"0.9"_s),
            100,
            u"USD"_s,
            u"EUR"_s,
            {},
            u"Devise inconnue : EUR"_s }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(FormatMontant, EcritLesMontantsParGroupesAvecLeSymbole)
{
    // The sign must survive when the whole part is 0, as in -5 cents, and cents are padded to two
    // digits. min64 is listed because its absolute value does not fit in int64: code that negates
    // the amount first would overflow.
    const struct {
        std::int64_t montant;
        QString devise;
        QString attendu;
    } cas[] = {
        { 123456, u"USD"_s, u"1 234,56 $"_s },
        { 5, u"USD"_s, u"0,05 $"_s },
        { -123456, u"USD"_s, u"-1 234,56 $"_s },
        { -5, u"USD"_s, u"-0,05 $"_s },
        { 999, u"USD"_s, u"9,99 $"_s },
        { 100000, u"USD"_s, u"1 000,00 $"_s },
        { 2500000, u"CDF"_s, u"2 500 000 FC"_s },
        { 1000, u"CDF"_s, u"1 000 FC"_s },
        { 100, u"CDF"_s, u"100 FC"_s },
        { 0, u"TZS"_s, u"0 TSh"_s },
        { -999999, u"TZS"_s, u"-999 999 TSh"_s },
        { max64, u"CDF"_s, u"9 223 372 036 854 775 807 FC"_s },
        { min64, u"CDF"_s, u"-9 223 372 036 854 775 808 FC"_s },
        { min64, u"USD"_s, u"-92 233 720 368 547 758,08 $"_s },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(Format::montant(c.montant, c.devise), c.attendu);
    }
    // The refusal does not depend on the amount: zero and min64 get the same sentence as 1500.
    for (const std::int64_t montant : { std::int64_t(0), std::int64_t(1500), min64 }) {
        EXPECT_EQ(messageErreur([&] { (void)Format::montant(montant, u"EUR"_s); }), u"Devise inconnue : EUR"_s);
    }
}

TEST(FormatQuantite, RetireLesZerosDeFinEtPasseALaVirgule)
{
    // Zeros are dropped only after the point: 3.000 becomes 3, but 100 stays 100. When no decimal
    // is left, the mark goes too.
    const struct {
        QString texte;
        QString attendu;
    } cas[] = {
        { u"12.500"_s, u"12,5"_s },
        { u"3.000"_s, u"3"_s },
        { u"0.250"_s, u"0,25"_s },
        { u"1.500"_s, u"1,5"_s },
        { u"-1.50"_s, u"-1,5"_s },
        { u"0.000"_s, u"0"_s },
        { u"7"_s, u"7"_s },
        { u"100"_s, u"100"_s },
        { u"2800.5"_s, u"2800,5"_s },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(Format::quantite(c.texte), c.attendu) << c.texte.toStdString();
    }
}

struct CasLectureMontant {
    QString texte;
    QString devise;
    // In the smallest unit, so 1 234,5 in USD is 123450; empty when the text is not a number.
    std::optional<std::int64_t> attendu;
};

void PrintTo(const CasLectureMontant &c, std::ostream *os)
{
    *os << c.texte.toStdString() << ' ' << c.devise.toStdString();
}

class LectureMontant : public ::testing::TestWithParam<CasLectureMontant>
{
};

TEST_P(LectureMontant, LitCeQueLUtilisateurATape)
{
    // Both sides are optionals, so this one comparison covers the values and the refusals.
    EXPECT_EQ(Format::lireMontant(GetParam().texte, GetParam().devise), GetParam().attendu)
        << GetParam().texte.toStdString();
}

// Comma and point both serve as the decimal mark, and spaces are dropped between digits as well as
// at the ends, so "1 2" reads as 12. Text with both marks, as in 1.000,50, is refused. Extra
// digits round half away from zero in the smallest unit: 12,345 in USD is 1234.5 cents, hence
// 1235, and -2,5 in CDF is -3. A huge exponent ends at the int64 limit of its sign, a tiny one at
// 0.
INSTANTIATE_TEST_SUITE_P(Textes,
    LectureMontant,
    ::testing::Values(CasLectureMontant{ u"1 234,5"_s, u"USD"_s, 123450 },
        CasLectureMontant{ u"12,345"_s, u"USD"_s, 1235 },
        CasLectureMontant{ u"12.345"_s, u"USD"_s, 1235 },
        CasLectureMontant{ u"2,5"_s, u"CDF"_s, 3 },
        CasLectureMontant{ u"-2,5"_s, u"CDF"_s, -3 },
        CasLectureMontant{ u"+2,5"_s, u"CDF"_s, 3 },
        CasLectureMontant{ u"1e3"_s, u"CDF"_s, 1000 },
        CasLectureMontant{ u"1,5E2"_s, u"USD"_s, 15000 },
        CasLectureMontant{ u"25e-1"_s, u"CDF"_s, 3 },
        CasLectureMontant{ u"1 2"_s, u"CDF"_s, 12 },
        CasLectureMontant{ u"  7  "_s, u"TZS"_s, 7 },
        CasLectureMontant{ u"\t7\n"_s, u"TZS"_s, 7 },
        // the spaces French number formatting writes
        CasLectureMontant{ u"1\u00a0234,50"_s, u"USD"_s, 123450 },
        CasLectureMontant{ u"1\u202f234\u202f567"_s, u"CDF"_s, 1234567 },
        CasLectureMontant{ u"\u00a0-5\u202f"_s, u"CDF"_s, -5 },
        CasLectureMontant{ u"5."_s, u"CDF"_s, 5 },
        CasLectureMontant{ u".5"_s, u"USD"_s, 50 },
        CasLectureMontant{ u",5"_s, u"USD"_s, 50 },
        CasLectureMontant{ u"0,005"_s, u"USD"_s, 1 },
        CasLectureMontant{ u"0,004"_s, u"USD"_s, 0 },
        CasLectureMontant{ u"1e999999999"_s, u"CDF"_s, max64 },
        CasLectureMontant{ u"-1e999999999"_s, u"USD"_s, min64 },
        CasLectureMontant{ u"1e-999999999"_s, u"USD"_s, 0 },
        CasLectureMontant{ u"99999999999999999999"_s, u"CDF"_s, max64 },
        CasLectureMontant{ u"1.000,50"_s, u"USD"_s, std::nullopt },
        CasLectureMontant{ u"abc"_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"12abc"_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"12 $"_s, u"USD"_s, std::nullopt },
        CasLectureMontant{ u""_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"   "_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"-"_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u","_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"e5"_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"1e"_s, u"CDF"_s, std::nullopt },
        CasLectureMontant{ u"--1"_s, u"CDF"_s, std::nullopt },
        // bad text yields nothing before the currency is looked at
        CasLectureMontant{ u"abc"_s, u"EUR"_s, std::nullopt }));

TEST(FormatLireMontant, RefuseUneDeviseInconnueApresUnNombreValide)
{
    // The number is valid here, so the currency is looked up and throws; with "abc" the same
    // currency gives an empty result, as the last case above shows.
    EXPECT_EQ(messageErreur([] { (void)Format::lireMontant(u"5"_s, u"EUR"_s); }), u"Devise inconnue : EUR"_s);
}

TEST(FormatMajeur, EcritLeMontantEnUnitesEtSeRelitALIdentique)
{
    // This form has a point, no grouping, no symbol and no trailing zero: 12340 cents is 123.4.
    // Whole amounts lose the point, 1200 cents being 12.
    const struct {
        std::int64_t montant;
        QString devise;
        QString attendu;
    } cas[] = {
        { 150, u"USD"_s, u"1.5"_s },
        { 100, u"USD"_s, u"1"_s },
        { 12340, u"USD"_s, u"123.4"_s },
        { 12345, u"USD"_s, u"123.45"_s },
        { 1200, u"USD"_s, u"12"_s },
        { -50, u"USD"_s, u"-0.5"_s },
        { 5, u"USD"_s, u"0.05"_s },
        { -250, u"USD"_s, u"-2.5"_s },
        { 0, u"USD"_s, u"0"_s },
        { 2500, u"CDF"_s, u"2500"_s },
        { 1500, u"CDF"_s, u"1500"_s },
        { 1234567, u"TZS"_s, u"1234567"_s },
        { 123456789, u"TZS"_s, u"123456789"_s },
        { max64, u"USD"_s, u"92233720368547758.07"_s },
        { min64, u"USD"_s, u"-92233720368547758.08"_s },
        { min64, u"CDF"_s, u"-9223372036854775808"_s },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(Format::majeur(c.montant, c.devise), c.attendu);
        // The way back must be exact to the last cent. max64 has 19 digits, more than a double can
        // hold, so a conversion through floating point would fail here.
        EXPECT_EQ(Format::lireMontant(c.attendu, c.devise), c.montant) << c.attendu.toStdString();
    }
    EXPECT_EQ(messageErreur([] { (void)Format::majeur(1, u"EUR"_s); }), u"Devise inconnue : EUR"_s);
}

TEST(FormatDateIso, EcritLInstantEnUtc)
{
    // Zones are given as offsets in seconds: 10:30 at +7200 is 08:30 in UTC. Two cases change the
    // date as well: 00:15 on 1 January at +3600 falls in the previous year, and 21:00 on 30 June
    // at -10800 is midnight on 1 July. Milliseconds are written even when they are zero.
    const struct {
        QDateTime date;
        QString attendu;
    } cas[] = {
        { QDateTime(QDate(2025, 3, 1), QTime(10, 30), QTimeZone(7200)), u"2025-03-01T08:30:00.000Z"_s },
        { QDateTime(QDate(2025, 1, 1), QTime(0, 15, 5, 7), QTimeZone(3600)), u"2024-12-31T23:15:05.007Z"_s },
        { QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), QTimeZone::utc()), u"2024-02-29T23:59:59.999Z"_s },
        { QDateTime(QDate(2025, 6, 30), QTime(21, 0), QTimeZone(-10800)), u"2025-07-01T00:00:00.000Z"_s },
    };
    for (const auto &c : cas) {
        EXPECT_EQ(Format::dateIso(c.date), c.attendu);
    }
}

}
