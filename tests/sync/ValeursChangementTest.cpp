/*
 * Pins down how values taken by key from a change's JSON data become texts, decimals, integers and
 * times, and which ones are refused with ErreurChangement. The strict readers throw on a missing
 * or null value, while their OuNull counterparts return an empty optional for it. A value of the
 * wrong type is an error for both.
 */
#include "donnees/sync/ValeursChangement.h"

#include <QDateTime>
#include <optional>

#include <gtest/gtest.h>

#include "donnees/sync/ErreurChangement.h"

#include <nlohmann/json.hpp>

namespace
{
using Json = nlohmann::ordered_json;

// The text form of every kind of JSON value a server may put in a decimal or cursor slot.
struct CasForme {
    // A JSON fragment pasted into {"v":...} before parsing, so a text case must carry its own
    // quotes: "7.50" with quotes is a text, 12 without them a number.
    const char *json;
    std::optional<const char *> attendu; // none: the value has no text form and the change fails
};

// Empty fixture that only gives the parameterized test its case type.
class FormeTexte : public ::testing::TestWithParam<CasForme>
{
};

TEST_P(FormeTexte, WritesPlainDecimalOrFails)
{
    const auto &cas = GetParam();
    const Json donnees = Json::parse(std::string(R"({"v":)") + cas.json + "}");
    if (cas.attendu) {
        EXPECT_EQ(ValeursChangement::formeTexte(donnees, "v"), QString::fromUtf8(*cas.attendu));
    } else {
        EXPECT_THROW((void)ValeursChangement::formeTexte(donnees, "v"), ErreurChangement);
    }
}

// Numbers come out without an exponent: 1e20 is written with its twenty zeros and 1.5e-7 as
// 0.00000015. Negative zero loses its sign, and the largest unsigned 64-bit integer keeps every
// digit instead of being rounded through a double.
INSTANTIATE_TEST_SUITE_P(ValeursChangement,
    FormeTexte,
    ::testing::Values(CasForme{ R"("7.50")", "7.50" }, // a text is kept as sent
        CasForme{ "12", "12" },
        CasForme{ "-3", "-3" },
        CasForme{ "2.5", "2.5" },
        CasForme{ "0.1", "0.1" },
        CasForme{ "1e20", "100000000000000000000" },
        CasForme{ "1.5e-7", "0.00000015" },
        CasForme{ "-0.0", "0" },
        CasForme{ "18446744073709551615", "18446744073709551615" },
        CasForme{ "true", "true" },
        CasForme{ "null", std::nullopt })); // never the word "null"

// The strict form throws for a missing key, whereas the optional form treats a missing key and an
// explicit null alike.
TEST(ValeursChangement, AbsentValueHasNoTextForm)
{
    const Json donnees = Json::object();
    EXPECT_THROW((void)ValeursChangement::formeTexte(donnees, "quantite"), ErreurChangement);
    EXPECT_EQ(ValeursChangement::formeTexteOuNull(donnees, "quantite"), std::nullopt);
    EXPECT_EQ(ValeursChangement::formeTexteOuNull(Json::parse(R"({"q":null})"), "q"), std::nullopt);
}

// Decimal columns take numbers and decimal texts only, so a word never lands where a quantity is read.
TEST(ValeursChangement, DecimalColumnsRefuseWhatIsNoNumber)
{
    struct Cas {
        const char *json;
        bool accepte;
    };
    // Stricter than formeTexte, which turns true into a text: here a boolean is refused, as are an
    // empty text and a decimal comma.
    const Cas cas[] = { { R"("7.50")", true },
        { "3", true },
        { "2.25", true },
        { R"("-1.5")", true },
        { R"("abc")", false },
        { "true", false },
        { R"({"a":1})", false },
        { "[1]", false },
        { R"("")", false },
        { R"("1,5")", false } };
    for (const auto &c : cas) {
        const Json donnees = Json::parse(std::string(R"({"q":)") + c.json + "}");
        // The JSON fragment is added to the failure message to tell which row of the table broke.
        if (c.accepte)
            EXPECT_NO_THROW((void)ValeursChangement::formeDecimale(donnees, "q")) << c.json;
        else
            EXPECT_THROW((void)ValeursChangement::formeDecimale(donnees, "q"), ErreurChangement) << c.json;
    }
}

TEST(ValeursChangement, TextsAndIntegersMustHaveTheirType)
{
    // One object holds a value of each type, and each reader below is tried on keys of the right
    // and the wrong type.
    const Json d = Json::parse(R"({"t":"x","n":5,"f":2.9,"g":-2.9,"s":"5","u":18446744073709551615,"z":null,
                                   "h":1e300})");
    EXPECT_EQ(ValeursChangement::texte(d, "t"), QStringLiteral("x"));
    EXPECT_THROW((void)ValeursChangement::texte(d, "n"), ErreurChangement);
    EXPECT_THROW((void)ValeursChangement::texte(d, "absente"), ErreurChangement);
    // The optional form forgives null, not a wrong type.
    EXPECT_THROW((void)ValeursChangement::texteOuNull(d, "n"), ErreurChangement);
    EXPECT_EQ(ValeursChangement::texteOuNull(d, "z"), std::nullopt);

    EXPECT_EQ(ValeursChangement::entier(d, "n"), 5);
    // No silent conversion: 2.9 isn't cut to 2, and the text "5" on the next line isn't parsed.
    EXPECT_THROW((void)ValeursChangement::entier(d, "f"), ErreurChangement);
    EXPECT_THROW((void)ValeursChangement::entier(d, "s"), ErreurChangement);
    EXPECT_THROW((void)ValeursChangement::entier(d, "u"), ErreurChangement); // beyond 64 bits: no wrap
    EXPECT_THROW((void)ValeursChangement::entier(d, "z"), ErreurChangement);
    EXPECT_EQ(ValeursChangement::entierOuNull(d, "z"), std::nullopt);

    // Numbers to integers truncate towards zero; out of range fails instead of undefined behaviour.
    EXPECT_EQ(ValeursChangement::nombreVersEntier(d, "f", 0), 2);
    // Rounding down would give -3 here.
    EXPECT_EQ(ValeursChangement::nombreVersEntier(d, "g", 0), -2);
    // The third argument is returned for a null value, and for a missing key as on the next line.
    EXPECT_EQ(ValeursChangement::nombreVersEntier(d, "z", 7), 7);
    EXPECT_EQ(ValeursChangement::nombreVersEntier(d, "absente", 0), 0);
    // 1e300 is a valid double but has no 64-bit integer value.
    EXPECT_THROW((void)ValeursChangement::nombreVersEntier(d, "h", 0), ErreurChangement);
    EXPECT_THROW((void)ValeursChangement::nombreVersEntier(d, "s", 0), ErreurChangement);
}

TEST(ValeursChangement, IsoTimesWithAndWithoutZone)
{
    const Json d = Json::parse(R"({"z":"2025-03-01T10:30:00.000Z","o":"2025-03-01T12:30:00+02:00",
                                   "m":"2025-03-01T10:30:00.123456Z","l":"2025-03-01T10:30:00","x":"hier","n":5})");
    // The instant shared by the zoned cases: 12:30 at +02:00 is 10:30 UTC. QDateTime equality
    // compares instants, so the offset the reader keeps doesn't matter.
    const QDateTime utc(QDate(2025, 3, 1), QTime(10, 30), Qt::UTC);
    EXPECT_EQ(ValeursChangement::heureIso(d, "z"), utc);
    EXPECT_EQ(ValeursChangement::heureIso(d, "o"), utc);
    // Compared in whole seconds, because the .123456 fraction would make the full values differ.
    EXPECT_EQ(ValeursChangement::heureIso(d, "m").toSecsSinceEpoch(), utc.toSecsSinceEpoch());
    // A time without a zone is read as local time, so the expected instant depends on the
    // machine's time zone.
    EXPECT_EQ(ValeursChangement::heureIso(d, "l"), QDateTime(QDate(2025, 3, 1), QTime(10, 30), Qt::LocalTime));
    // A word that is no date and a number both throw rather than giving an invalid QDateTime.
    EXPECT_THROW((void)ValeursChangement::heureIso(d, "x"), ErreurChangement);
    EXPECT_THROW((void)ValeursChangement::heureIso(d, "n"), ErreurChangement);
}
}
