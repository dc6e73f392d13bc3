/*
 * Checks the readers that turn a stored JSON text into rights, an exchange rate or a list of
 * agencies, and the choice of the current agency. The reader tests each walk a table of cases: a
 * readable text must give the expected value, and a text of another shape must throw
 * std::runtime_error. A row that is absent is not an error and gives an empty result. ligneStockee
 * prepares the argument for all three readers.
 */
#include "donnees/base/LecturesMeta.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A stored row as the program writes it, or a row of another shape: the reader gives its value or throws.
struct CasLigne {
    const char *nom;
    // No value means that there is no row at all, which the readers treat differently from a row
    // whose text is unusable.
    std::optional<const char *> ligne;
    // When false, the reader must throw and the expected value next to the case is not looked at.
    bool lisible;
};

// Keeps an absent row absent and decodes the others as UTF-8, which the accent in "Marché" needs.
std::optional<QString> ligneStockee(const std::optional<const char *> &ligne)
{
    return ligne ? std::optional(QString::fromUtf8(*ligne)) : std::nullopt;
}

TEST(LireDroits, UneListeDeTextesSinonUneErreur)
{
    const struct {
        CasLigne cas;
        // The expected value is a set, so a right listed twice counts once: the three texts of
        // deuxDroits give two rights.
        QSet<QString> droits;
    } cas[] = {
        { { "absente", std::nullopt, true }, {} },
        { { "vide", "[]", true }, {} },
        { { "deuxDroits", R"(["modifier_prix","voir_stock","modifier_prix"])", true },
            { u"modifier_prix"_s, u"voir_stock"_s } },
        { { "objet", R"({"modifier_prix":true})", false }, {} },
        { { "unNombre", R"(["modifier_prix",3])", false }, {} },
        { { "pasDuJson", "modifier_prix", false }, {} },
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas.nom);
        if (c.cas.lisible) {
            EXPECT_EQ(lireDroits(ligneStockee(c.cas.ligne)), c.droits);
        } else {
            // One wrong element spoils the whole list: in unNombre the valid first right is not
            // returned.
            EXPECT_THROW((void)lireDroits(ligneStockee(c.cas.ligne)), std::runtime_error);
        }
    }
}

TEST(LireTaux, LesDeuxDevisesEtLeTauxEnNombreOuEnTexte)
{
    const struct {
        CasLigne cas;
        const char *taux; // as Decimal text
        // Tells whether an entry time is expected. An unreadable saisi_le costs only the time and
        // the rate is kept, whereas an unreadable taux makes the reader throw.
        bool saisi;
    } cas[] = {
        { { "texte", R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2850.5"})", true }, "2850.5", false },
        { { "nombre", R"({"devise_base":"USD","devise_cotee":"CDF","taux":2800})", true }, "2800", false },
        { { "saisiLe",
              R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"2025-03-01T10:30:00.000Z"})",
              true },
            "2800",
            true },
        { { "saisiLeIllisibleIgnore",
              R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"hier"})",
              true },
            "2800",
            false },
        { { "sansDeviseBase", R"({"devise_cotee":"CDF","taux":"2800"})", false }, "", false },
        { { "tauxIllisible", R"({"devise_base":"USD","devise_cotee":"CDF","taux":"deux"})", false }, "", false },
        { { "tauxAbsent", R"({"devise_base":"USD","devise_cotee":"CDF"})", false }, "", false },
        { { "liste", R"(["USD","CDF"])", false }, "", false },
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas.nom);
        if (!c.cas.lisible) {
            EXPECT_THROW((void)lireTaux(ligneStockee(c.cas.ligne)), std::runtime_error);
            continue;
        }
        const std::optional<TauxLocal> lu = lireTaux(ligneStockee(c.cas.ligne));
        ASSERT_TRUE(lu);
        // The rates are compared as decimals, so the JSON number 2800 and the text "2800" are held
        // to the same standard.
        EXPECT_EQ(lu->taux, Taux(u"USD"_s, u"CDF"_s, *Decimal::lire(QString::fromLatin1(c.taux))));
        EXPECT_EQ(lu->saisiLe.has_value(), c.saisi);
        if (lu->saisiLe) {
            // Compared in UTC, so the result does not depend on the time zone of the machine.
            EXPECT_EQ(lu->saisiLe->toUTC(), QDateTime(QDate(2025, 3, 1), QTime(10, 30), Qt::UTC));
        }
    }
    // Stands apart from the table because the loop requires a value from each readable case.
    EXPECT_EQ(lireTaux(std::nullopt), std::nullopt);
}

TEST(LireAgences, DesObjetsAvecIdEtNomDansLOrdreDuServeur)
{
    const struct {
        CasLigne cas;
        // A list and not a set, since the order counts: a2 must stay before a1. The extra key
        // "ville" is ignored.
        QList<AgenceResumee> agences;
    } cas[] = {
        { { "absente", std::nullopt, true }, {} },
        { { "deux", R"([{"id":"a2","nom":"Marché"},{"id":"a1","nom":"Centre","ville":"Goma"}])", true },
            { { u"a2"_s, u"Marché"_s }, { u"a1"_s, u"Centre"_s } } },
        { { "sansNom", R"([{"id":"a1"}])", false }, {} },
        { { "idNombre", R"([{"id":1,"nom":"Centre"}])", false }, {} },
        { { "pasUneListe", R"({"id":"a1","nom":"Centre"})", false }, {} },
        { { "unTexte", R"(["a1"])", false }, {} },
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas.nom);
        if (c.cas.lisible) {
            EXPECT_EQ(lireAgences(ligneStockee(c.cas.ligne)), c.agences);
        } else {
            EXPECT_THROW((void)lireAgences(ligneStockee(c.cas.ligne)), std::runtime_error);
        }
    }
}

TEST(ChoisirAgenceCourante, LaStockeeSiElleExisteEncoreSinonLaPremiere)
{
    // The first agency does not have the smallest id, so a fallback that sorted by id would be
    // noticed.
    const QList<AgenceResumee> deux{ { u"a2"_s, u"Marché"_s }, { u"a1"_s, u"Centre"_s } };
    const struct {
        const char *nom;
        QList<AgenceResumee> agences;
        std::optional<QString> stockee;
        // A stored agency that is gone, such as a9, gives the first of the list, a2. With no
        // agencies there is nothing to choose, even if a1 is stored.
        std::optional<QString> attendue;
    } cas[] = {
        { "stockeeConnue", deux, u"a1"_s, u"a1"_s },
        { "stockeeDisparue", deux, u"a9"_s, u"a2"_s },
        { "aucuneStockee", deux, std::nullopt, u"a2"_s },
        { "aucuneAgence", {}, u"a1"_s, std::nullopt },
    };
    for (const auto &c : cas)
        EXPECT_EQ(choisirAgenceCourante(c.agences, c.stockee), c.attendue) << c.nom;
}

}
