/*
 * Checks how the interface picks its French, English or Swahili words: the locale lookup, the
 * choice among three texts, plural forms, the language read from a JSON document, and the scope
 * that serves a widget tree. The cases are mostly tables, run as parameterised suites or as loops
 * over a local array. Tests that build widgets need a running Qt application. The last test is of
 * another kind: textesDesSources reads the program's own source files, and the texts it finds are
 * checked for punctuation.
 */
#include "l10n/L.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>
#include <stdexcept>
#include <type_traits>

#include <gtest/gtest.h>

#include "l10n/PorteeL.h"

#include <nlohmann/json.hpp>

namespace
{

struct CasLocale {
    const char *locale;
    const char *nom;
};

class Lookup : public ::testing::TestWithParam<CasLocale>
{
};

TEST_P(Lookup, DonneLaLangueSansLePays)
{
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    EXPECT_TRUE(langueSupportee(locale));
    EXPECT_EQ(lookupL(locale)->nomLocale(), QString::fromLatin1(GetParam().nom));
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Lookup,
    ::testing::Values(CasLocale{ "fr", "fr" },
        CasLocale{ "fr_CA", "fr" },
        CasLocale{ "en", "en" },
        CasLocale{ "en_GB", "en" },
        CasLocale{ "sw", "sw" },
        CasLocale{ "sw_TZ", "sw" }));

// Shares its first name with the parameterised suite without clashing: that one is registered as
// Cas/Lookup, this one as plain Lookup. It catches by hand because the start of the message is
// checked too; FAIL is reached when nothing was thrown.
TEST(Lookup, UneAutreLangueEchoueAvecLeMessage)
{
    const QLocale allemand(QStringLiteral("de"));
    EXPECT_FALSE(langueSupportee(allemand));
    try {
        (void)lookupL(allemand);
        FAIL();
    } catch (const std::invalid_argument &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("L.delegate failed to load unsupported locale \"de\". ")));
    }
}

TEST(Texte, ChaqueLangueChoisitSonTexte)
{
    const QString fr = QStringLiteral("Bonjour"), en = QStringLiteral("Hello"), sw = QStringLiteral("Habari");
    EXPECT_EQ(LFr().t(fr, en, sw), fr);
    EXPECT_EQ(LEn().t(fr, en, sw), en);
    EXPECT_EQ(LSw().t(fr, en, sw), sw);
}

// A text needs its three languages, and only literals: a string built at run time goes through the QString form.
using Lit = const char16_t (&)[4];
// Three characters and the closing null make the 4 of Lit. These checks run at compile time, so
// breaking one stops the build.
static_assert(std::is_constructible_v<Texte, Lit, Lit, Lit>);
static_assert(!std::is_constructible_v<Texte, Lit, Lit>);
static_assert(!std::is_convertible_v<QString, Litteral>);

struct CasLitteral {
    const char *langue;
    const char *texte;
    const char *pluriel; // of a count of 0, 1 and 2 with a zero form, then of 0 without one
};

class Litteraux : public ::testing::TestWithParam<CasLitteral>
{
};

TEST_P(Litteraux, ChoisissentLaLangueEtComptent)
{
    const auto l = lookupL(QLocale(QString::fromLatin1(GetParam().langue)));
    EXPECT_EQ(l->t(u"Réessayer", u"Retry", u"Jaribu tena"), QString::fromUtf8(GetParam().texte));
    constexpr Texte zero{ u"Aucun ticket", u"No receipts", u"Hakuna risiti" };
    constexpr Texte un{ u"%1 ticket", u"%1 receipt", u"Risiti %1" };
    constexpr Texte autre{ u"%1 tickets", u"%1 receipts", u"Risiti %1 (%1)" };
    // Four results joined by bars, so one comparison covers them all. The last one, 0 without a
    // zero form, is where the languages part: English gives the plural, 0 receipts, and French the
    // singular, 0 ticket.
    const QString formes = l->pluriel(0, zero, un, autre) + u'|' + l->pluriel(1, zero, un, autre) + u'|'
        + l->pluriel(2, zero, un, autre) + u'|' + l->pluriel(0, un, autre);
    EXPECT_EQ(formes, QString::fromUtf8(GetParam().pluriel));
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Litteraux,
    ::testing::Values(CasLitteral{ "fr", "Réessayer", "Aucun ticket|1 ticket|2 tickets|0 ticket" },
        CasLitteral{ "en", "Retry", "No receipts|1 receipt|2 receipts|0 receipts" },
        CasLitteral{ "sw", "Jaribu tena", "Hakuna risiti|Risiti 1|Risiti 2 (2)|Risiti 0 (0)" }));

struct CasPluriel {
    const char *langue;
    qint64 n;
    bool avecZero;
    const char *attendu;
};

class Pluriel : public ::testing::TestWithParam<CasPluriel>
{
};

TEST_P(Pluriel, SuitLaRegleDeLaLangue)
{
    const auto l = lookupL(QLocale(QString::fromLatin1(GetParam().langue)));
    // An empty optional means the text has no zero form, and 0 then follows the language's own
    // rule: un in French, autre in English and Swahili. When the form is given, it wins over that
    // rule.
    const std::optional<QString> zero = GetParam().avecZero ? std::optional(QStringLiteral("zero")) : std::nullopt;
    EXPECT_EQ(l->pluriel(GetParam().n, zero, QStringLiteral("un"), QStringLiteral("autre")),
        QString::fromLatin1(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Pluriel,
    ::testing::Values(CasPluriel{ "fr", 0, true, "zero" },
        CasPluriel{ "fr", 0, false, "un" }, // French counts 0 as one
        CasPluriel{ "en", 0, false, "autre" },
        CasPluriel{ "sw", 0, false, "autre" },
        CasPluriel{ "en", 0, true, "zero" },
        CasPluriel{ "fr", 1, false, "un" },
        CasPluriel{ "sw", 1, false, "un" },
        CasPluriel{ "fr", 2, true, "autre" },
        CasPluriel{ "en", 12, false, "autre" },
        CasPluriel{ "fr", -1, false, "autre" }));

struct CasHorsLigne {
    const char *langue;
    qint64 n;
    const char *texte;
};

class HorsLigne : public ::testing::TestWithParam<CasHorsLigne>
{
};

TEST_P(HorsLigne, TexteCompte)
{
    EXPECT_EQ(lookupL(QLocale(QString::fromLatin1(GetParam().langue)))->horsLigne(GetParam().n),
        QString::fromUtf8(GetParam().texte));
}

INSTANTIATE_TEST_SUITE_P(Cas,
    HorsLigne,
    ::testing::Values(CasHorsLigne{ "fr", 0, "Hors ligne" },
        CasHorsLigne{ "fr", 1, "Hors ligne — 1 opération en attente" },
        CasHorsLigne{ "fr", 12, "Hors ligne — 12 opérations en attente" },
        CasHorsLigne{ "fr", 1234, "Hors ligne — 1234 opérations en attente" }, // no grouping
        CasHorsLigne{ "en", 0, "Offline" },
        CasHorsLigne{ "en", 1, "Offline — 1 operation waiting" },
        CasHorsLigne{ "en", 2, "Offline — 2 operations waiting" },
        CasHorsLigne{ "sw", 0, "Nje ya mtandao" },
        CasHorsLigne{ "sw", 1, "Nje ya mtandao — operesheni 1 inasubiri" },
        CasHorsLigne{ "sw", 5, "Nje ya mtandao — operesheni 5 zinasubiri" }));

TEST(LangueAffichee, CarteUtilisateur)
{
    // An unsupported language, a number, null, a missing key and a document that is not even an
    // object must all end in fr rather than in an exception.
    const struct {
        const char *json;
        const char *langue;
    } cas[] = { { R"({"langue":"en"})", "en" },
        { R"({"langue":"sw"})", "sw" },
        { R"({"langue":"de"})", "fr" },
        { R"({"langue":7})", "fr" },
        { R"({"langue":null})", "fr" },
        { R"({})", "fr" },
        { R"([])", "fr" } };
    for (const auto &c : cas)
        EXPECT_EQ(langueAffichee(nlohmann::ordered_json::parse(c.json)), QString::fromLatin1(c.langue)) << c.json;
}

TEST(Portee, OfTrouveLaPorteeAuDessusEtEchoueSansElle)
{
    QWidget racine;
    auto *portee = new PorteeL(&racine);
    // Two levels under racine, so the scope has to serve deeper descendants as well as direct
    // children. racine is on the stack and deletes the whole tree.
    auto *enfant = new QLabel(new QWidget(&racine));
    EXPECT_EQ(L::of(enfant).nomLocale(), QStringLiteral("fr"));
    portee->definirLangue(QStringLiteral("sw"));
    EXPECT_EQ(L::of(enfant).nomLocale(), QStringLiteral("sw"));
    QLabel orphelin;
    EXPECT_THROW((void)L::of(&orphelin), std::logic_error);
    EXPECT_EQ(L::chercher(&orphelin), nullptr);
}

// Qt's widgets (a calendar) name months and days in the widget tree's locale: it is the scope's language from the
// start, whatever the system's, including when the first language asked is the one the scope starts with.
TEST(Portee, LaLocaleDesWidgetsSuitLaLangueDesLeDepart)
{
    // The default locale belongs to the whole process, so it is saved here and put back at the
    // end; otherwise later tests would run in Swahili. With Swahili as the default, French found
    // on the widget can only come from the scope.
    const QLocale systeme;
    QLocale::setDefault(QLocale(QStringLiteral("sw")));
    QWidget racine;
    auto *portee = new PorteeL(&racine);
    portee->definirLangue(QStringLiteral("fr"));
    // Created after the language was set, so it has to inherit the locale through its parents; the
    // change to en must then reach a widget that already exists.
    auto *calendrier = new QWidget(new QWidget(&racine));
    EXPECT_EQ(calendrier->locale().language(), QLocale::French);
    portee->definirLangue(QStringLiteral("en"));
    EXPECT_EQ(calendrier->locale().language(), QLocale::English);
    QLocale::setDefault(systeme);
}

// A label and its value: French spacing in French only; English and Swahili put no space before the colon.
TEST(LibelleValeur, LaPonctuationDeChaqueLangue)
{
    const struct {
        std::unique_ptr<L> l;
        const char *attendu;
    } cas[] = {
        { std::make_unique<LFr>(), "Reste dû : 500 FC" },
        { std::make_unique<LEn>(), "Reste dû: 500 FC" },
        { std::make_unique<LSw>(), "Reste dû: 500 FC" },
    };
    for (const auto &c : cas)
        EXPECT_EQ(
            c.l->libelleValeur(QStringLiteral("Reste dû"), QStringLiteral("500 FC")), QString::fromUtf8(c.attendu))
            << c.l->nomLocale().toStdString();
}

// Every text written in the sources as three literals in a row (French, English, Swahili), with the literals of one
// text joined as the compiler joins them, and where it sits.
struct TexteSource {
    QString fichier;
    int ligne;
    QStringList langues;
};

// Works file by file in two passes: it collects the literals, gluing neighbours into groups, then
// keeps each run of three groups separated by commas. It matches text and does not parse C++, so
// three u literals in a row count whatever they are passed to.
std::vector<TexteSource> textesDesSources(const QString &dossier)
{
    // Steps over a backslash and the character after it together, so an escaped quote does not end
    // the literal. The capture is the source spelling: an escape such as \n stays two characters.
    static const QRegularExpression litteral(QStringLiteral(R"re(u"((?:[^"\\]|\\.)*)")re"));
    std::vector<TexteSource> textes;
    QDirIterator it(
        dossier, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        struct Groupe {
            qsizetype debut;
            qsizetype fin;
            QString texte;
        };
        std::vector<Groupe> groupes;
        for (auto m = litteral.globalMatch(source); m.hasNext();) {
            const auto trouve = m.next();
            // Only white space since the last group means the compiler would join the two: u"Hors
            // " followed by u"ligne" becomes one group, Hors ligne, whose end moves to the later
            // closing quote.
            if (!groupes.empty()
                && source.mid(groupes.back().fin, trouve.capturedStart() - groupes.back().fin).trimmed().isEmpty()) {
                groupes.back().fin = trouve.capturedEnd();
                groupes.back().texte += trouve.captured(1);
            } else {
                groupes.push_back({ trouve.capturedStart(), trouve.capturedEnd(), trouve.captured(1) });
            }
        }
        const auto virgule = [&](const Groupe &a, const Groupe &b) {
            return source.mid(a.fin, b.debut - a.fin).trimmed() == u",";
        };
        // Written as i + 2 < size because size is unsigned: size - 2 would wrap round with fewer
        // than three groups. The window moves one group at a time, so four literals in a row give
        // two overlapping texts. The line number is the count of newlines before the first
        // literal, plus one.
        for (std::size_t i = 0; i + 2 < groupes.size(); ++i) {
            if (virgule(groupes[i], groupes[i + 1]) && virgule(groupes[i + 1], groupes[i + 2]))
                textes.push_back({ chemin,
                    int(source.left(groupes[i].debut).count(u'\n')) + 1,
                    { groupes[i].texte, groupes[i + 1].texte, groupes[i + 2].texte } });
        }
    }
    return textes;
}

// English and Swahili texts never take the French space before a colon, a question or an exclamation mark, and
// no screen joins a label to its value with a fixed " : " (L::libelleValeur gives each language its own).
TEST(TextesSources, PonctuationDeLAnglaisEtDuSwahili)
{
    const QString sources = QStringLiteral(ZENDARO_SOURCE_DIR "/src");
    const std::vector<TexteSource> textes = textesDesSources(sources);
    // Stops the test when the scan found too little, since the loop below would pass over an empty
    // list without checking anything.
    ASSERT_GT(textes.size(), 300U) << "the texts of the sources were not found";
    // Ordinary, no-break and narrow no-break spaces are all refused, before a semicolon too.
    static const QRegularExpression espaceFrancaise(QStringLiteral("[ \\x{00A0}\\x{202F}][:?!;]"));
    for (const TexteSource &t : textes) {
        // Index 0 is the French text, where this space belongs, so only 1 (English) and 2
        // (Swahili) are checked.
        for (int langue : { 1, 2 })
            EXPECT_FALSE(t.langues.at(langue).contains(espaceFrancaise))
                << t.fichier.toStdString() << ":" << t.ligne << " " << t.langues.at(langue).toStdString();
    }
    QDirIterator it(
        sources + QStringLiteral("/ui"), { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(source.contains(QStringLiteral("QStringLiteral(\" : \")"))) << f.fileName().toStdString();
    }
}

}
