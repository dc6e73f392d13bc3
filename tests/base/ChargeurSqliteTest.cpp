/*
 * Exercises chargerSqlite with a fake loader that returns scripted outcomes and records the names
 * it was asked for. Each case gives the outcome of the main and the fallback library, then checks
 * the name returned or the exception thrown, and which libraries were tried in which order.
 */
#include "plateforme/coeur/ChargeurSqlite.h"

#include <QStringList>
#include <map>

#include <gtest/gtest.h>

namespace
{
using Issue = ChargeurBibliotheque::Issue;

class ChargeurFaux final : public ChargeurBibliotheque
{
public:
    // A name with no scripted answer makes at() throw, so asking for an unexpected library fails
    // the test.
    std::map<QString, Resultat> reponses;
    QStringList essais;
    Resultat charger(const QString &nom) override
    {
        essais << nom;
        return reponses.at(nom);
    }
};

struct Cas {
    const char *nom;
    ChargeurBibliotheque::Resultat principale;
    ChargeurBibliotheque::Resultat secours;
    const char *chargee; // nullptr when loading fails
    QStringList essais;
};
} // namespace

// "sqlite3.dll" first; Windows' own library only when the first is missing, not when it fails otherwise.
TEST(ChargeurSqlite, RegleDeSecours)
{
    const QString p = QStringLiteral("sqlite3.dll");
    const QString s = QStringLiteral("winsqlite3.dll");
    const Cas cas[] = {
        { "principale", { Issue::Chargee, {} }, { Issue::Chargee, {} }, "sqlite3.dll", { p } },
        { "secours", { Issue::Introuvable, {} }, { Issue::Chargee, {} }, "winsqlite3.dll", { p, s } },
        { "autreErreur",
            { Issue::Echec, QStringLiteral("mauvaise architecture") },
            { Issue::Chargee, {} },
            nullptr,
            { p } },
        { "aucune", { Issue::Introuvable, {} }, { Issue::Introuvable, {} }, nullptr, { p, s } },
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ChargeurFaux chargeur;
        chargeur.reponses = { { p, c.principale }, { s, c.secours } };
        if (c.chargee) {
            EXPECT_EQ(chargerSqlite(chargeur), QString::fromUtf8(c.chargee));
        } else {
            try {
                (void)chargerSqlite(chargeur);
                // Unlike FAIL(), this does not leave the function, so the list of attempts and the
                // remaining cases are still checked.
                ADD_FAILURE() << "loading should fail";
            } catch (const ErreurChargementSqlite &e) {
                // The loader's own message must come through unchanged. When both libraries are
                // missing, only the exception type is checked.
                if (c.principale.issue == Issue::Echec) {
                    EXPECT_STREQ(e.what(), "mauvaise architecture");
                }
            }
        }
        // Checked on success and on failure alike: after "mauvaise architecture" the list must
        // hold the first name only, although the fallback would have loaded.
        EXPECT_EQ(chargeur.essais, c.essais);
    }
}
