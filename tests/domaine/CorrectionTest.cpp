/*
 * Tests peutCorriger, which decides whether a user may still correct a record. The user passes as
 * its author or by holding the named right, and the same time window binds both. The table runs
 * against the fixed `maintenant`, so ages are exact to the millisecond; only the last test reads
 * the real clock.
 */
#include "domaine/Correction.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QDateTime maintenant(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());

struct CasCorrection {
    const char *nom;
    std::optional<QString> auteur;
    qint64 ageMs; // how long ago the record was made
    QString droit;
    QSet<QString> droits;
    int heures;
    // Empty when the user is unknown. An unknown user does not match an unknown author: without
    // the right, that pair is refused.
    std::optional<QString> utilisateur;
    bool attendu;
};

void PrintTo(const CasCorrection &c, std::ostream *os)
{
    *os << c.nom;
}

class Correction : public ::testing::TestWithParam<CasCorrection>
{
};

TEST_P(Correction, FenetreEtDroit)
{
    const CasCorrection &c = GetParam();
    // The date is counted back from `maintenant`, so a negative age puts the record in the future,
    // which the author may still correct.
    EXPECT_EQ(
        peutCorriger(c.auteur, maintenant.addMSecs(-c.ageMs), c.droit, c.droits, c.heures, c.utilisateur, maintenant),
        c.attendu);
}

constexpr qint64 heure = qint64(3600) * 1000;
const QString vente = u"annuler_vente"_s;
const QString achat = u"corriger_achats"_s;
const QSet<QString> aucun;
// Holds a second right too, so the one asked for has to be found among several.
const QSet<QString> droitVente{ u"annuler_vente"_s, u"acheter"_s };
const QSet<QString> droitAchat{ u"corriger_achats"_s };

// The limit itself is outside the window: with 48 hours, an age one millisecond short passes and
// exactly 48 hours does not. Holding the right does not extend the window, and holding another
// right does not help.
INSTANTIATE_TEST_SUITE_P(Cas,
    Correction,
    ::testing::Values(CasCorrection{ "auteur_47h", u"7"_s, 47 * heure, vente, aucun, 48, u"7"_s, true },
        CasCorrection{ "auteur_49h", u"7"_s, 49 * heure, vente, aucun, 48, u"7"_s, false },
        CasCorrection{ "auteur_juste_48h", u"7"_s, 48 * heure, vente, aucun, 48, u"7"_s, false },
        CasCorrection{ "auteur_48h_moins_1ms", u"7"_s, 48 * heure - 1, vente, aucun, 48, u"7"_s, true },
        CasCorrection{ "auteur_date_future", u"7"_s, -heure, vente, aucun, 48, u"7"_s, true },
        CasCorrection{ "autre_sans_droit_recent", u"7"_s, 1000, vente, aucun, 48, u"8"_s, false },
        CasCorrection{ "autre_avec_autre_droit", u"7"_s, 1000, vente, droitAchat, 48, u"8"_s, false },
        CasCorrection{ "autre_avec_droit_47h", u"7"_s, 47 * heure, vente, droitVente, 48, u"8"_s, true },
        CasCorrection{ "autre_avec_droit_49h", u"7"_s, 49 * heure, vente, droitVente, 48, u"8"_s, false },
        CasCorrection{
            "auteur_inconnu_utilisateur_inconnu", std::nullopt, 1000, vente, aucun, 48, std::nullopt, false },
        CasCorrection{ "auteur_inconnu_avec_droit", std::nullopt, 1000, vente, droitVente, 48, std::nullopt, true },
        CasCorrection{ "auteur_connu_utilisateur_inconnu", u"7"_s, 1000, vente, aucun, 48, std::nullopt, false },
        CasCorrection{ "achat_juste_24h", u"7"_s, 24 * heure, achat, droitAchat, 24, u"7"_s, false },
        CasCorrection{ "achat_24h_moins_1ms", u"7"_s, 24 * heure - 1, achat, aucun, 24, u"7"_s, true },
        CasCorrection{ "achat_autre_avec_droit_23h", u"7"_s, 23 * heure, achat, droitAchat, 24, u"9"_s, true },
        CasCorrection{ "achat_autre_avec_droit_25h", u"7"_s, 25 * heure, achat, droitAchat, 24, u"9"_s, false }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(PeutCorriger, CompareDesInstantsQuelQueSoitLeFuseau)
{
    // 47 h 30 ago, written in a zone three hours ahead
    const QDateTime date = maintenant.addSecs(-(47 * 3600 + 1800)).toTimeZone(QTimeZone(3 * 3600));
    EXPECT_TRUE(peutCorriger(u"7"_s, date, vente, {}, 48, u"7"_s, maintenant));
    // 48 h 01 ago: 11:59 UTC on 8 March, written as 06:59 in a zone five hours behind.
    const QDateTime ancienne = maintenant.addSecs(-(48 * 3600 + 60)).toTimeZone(QTimeZone(-5 * 3600));
    EXPECT_FALSE(peutCorriger(u"7"_s, ancienne, vente, {}, 48, u"7"_s, maintenant));
    // A null date is refused, even for the author.
    EXPECT_FALSE(peutCorriger(u"7"_s, QDateTime(), vente, {}, 48, u"7"_s, maintenant));
}

TEST(PeutCorriger, LitLHorlogeQuandOnNeLuiDonneRien)
{
    // The clock moves on between this reading and the one peutCorriger makes. One minute and 49
    // hours are far enough from the 48-hour limit for that not to change the answer.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(peutCorriger(u"7"_s, now.addSecs(-60), vente, {}, 48, u"7"_s));
    EXPECT_FALSE(peutCorriger(u"7"_s, now.addSecs(-qint64(49) * 3600), vente, {}, 48, u"7"_s));
}

}
