/*
 * Checks the day headings of the purchases list, then the list screen itself, against a local
 * base. The fixture opens a session and writes rights, a supplier and purchases as rows; a test
 * then shows the screen and reads back the roles of the list's model, flattened to one string per
 * row. The screen fills after it is shown, so tests wait with attendreQue before comparing
 * content. Rows and rights written while the screen is open must reach it without reopening it.
 */
#include <QLabel>
#include <QListView>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "FuseauHoraire.h"
#include "ui/ecrans/achats/EcranAchats.h"
#include "ui/ecrans/achats/FicheAchat.h"
#include "ui/ecrans/plus/PagePlus.h"
#include "ui/widgets/BarreTitre.h"

namespace
{

using Json = nlohmann::ordered_json;

// The heading depends on calendar days in local time, never on elapsed hours, so the cases sit
// where the two disagree.
TEST(TitreJour_, AujourdHuiHierParJourCalendaireSinonLaDateEnEntier)
{
    // A clock change in the night of 30 to 31 March: that Sunday lasts 23 hours.
    FuseauHoraire paris("Europe/Paris");
    const auto fr = lookupL(QLocale(QStringLiteral("fr")));
    const auto sw = lookupL(QLocale(QStringLiteral("sw")));
    struct Cas {
        const char *nom;
        QDateTime date, maintenant;
        // A reference, so what fr and sw point at must live as long as the table of cases.
        const L &l;
        const char *attendu;
    };
    // Only half an hour into Monday: a purchase made at 23:50 on Sunday is 40 minutes old and
    // already "Hier".
    const QDateTime lundi(QDate(2024, 4, 1), QTime(0, 30));
    // Traps for a count in hours: 31 March 00:10 is 23 h 20 min before lundi, less than a day, yet
    // "Hier"; 27 October 00:05 is 48 h 50 min before 28 October 23:55, more than two days, and
    // still "Hier". An hour later than now on the same date stays "Aujourd'hui". The UTC case,
    // 22:30 on 31 March, is 00:30 on 1 April in Paris, so the date must be converted to local time
    // before it is compared.
    const Cas cas[] = {
        { "debutDuJour", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), lundi, *fr, "Aujourd'hui" },
        { "finDuJour", QDateTime(QDate(2024, 4, 1), QTime(23, 59)), lundi, *fr, "Aujourd'hui" },
        { "veilleDe23Heures", QDateTime(QDate(2024, 3, 31), QTime(0, 10)), lundi, *fr, "Hier" },
        { "veilleEnSoiree", QDateTime(QDate(2024, 3, 31), QTime(23, 50)), lundi, *fr, "Hier" },
        { "avantVeille", QDateTime(QDate(2024, 3, 30), QTime(23, 50)), lundi, *fr, "samedi 30 mars 2024" },
        { "lendemainDe25Heures",
            QDateTime(QDate(2024, 10, 27), QTime(0, 5)),
            QDateTime(QDate(2024, 10, 28), QTime(23, 55)),
            *fr,
            "Hier" },
        { "heureUtc", QDateTime(QDate(2024, 3, 31), QTime(22, 30), Qt::UTC), lundi, *fr, "Aujourd'hui" },
        { "swahili", QDateTime(QDate(2024, 3, 31), QTime(12, 0)), lundi, *sw, "Jana" },
        { "swahiliEnEntier", QDateTime(QDate(2024, 3, 3), QTime(12, 0)), lundi, *sw, "Jumapili, 3 Machi 2024" },
    };
    // The case name goes into the failure message, since the loop gives each row the same source
    // line.
    for (const Cas &c : cas)
        EXPECT_EQ(titreJour(c.l, c.date, c.maintenant), QString::fromUtf8(c.attendu)) << c.nom;
}

// Purchases stored as the local writer and the pull leave them; the bench's clock reads 5 March 2024, 09:00.
class Achats_ : public TestEcran
{
protected:
    // Each test starts with the right to buy and the supplier "f1", to which purchases point by
    // default.
    void SetUp() override
    {
        sessionOuverte(
            Json{ { "nom", "Boutique Amani" }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        droits(R"(["acheter"])");
        attendre(base().inserer(base().fournisseurs(),
            Changement<Fournisseur>()
                .avec(&Fournisseur::id, QStringLiteral("f1"))
                .avec(&Fournisseur::nom, QStringLiteral("Minoterie du Kivu"))));
    }
    // Rights are stored as a JSON array under one key, so a later call replaces the whole set. It
    // waits for the write only, not for the screen to react.
    void droits(const char *json)
    {
        attendre(base().ecrireMeta(QStringLiteral("droits"), QString::fromLatin1(json)));
    }
    // The defaults describe a validated purchase known to the server, fully paid, from "f1".
    // Amounts are whole francs: 12500 reads "12 500 FC". A null numero is a purchase still without
    // its number, shown as "Provisoire".
    void achat(const QString &id,
        std::optional<QString> numero,
        QDateTime acheteLe,
        qint64 total,
        qint64 reste = 0,
        std::optional<QString> fournisseur = QStringLiteral("f1"),
        const char *statut = "validee",
        const char *etat = "serveur")
    {
        attendre(base().inserer(base().achats(),
            Changement<Achat>()
                .avec(&Achat::id, id)
                .avec(&Achat::numero, std::move(numero))
                .avec(&Achat::agenceId, QStringLiteral("a1"))
                .avec(&Achat::fournisseurId, std::move(fournisseur))
                .avec(&Achat::totalPrincipal, total)
                .avec(&Achat::resteDuPrincipal, reste)
                .avec(&Achat::acheteLe, std::move(acheteLe))
                .avec(&Achat::statut, QString::fromLatin1(statut))
                .avec(&Achat::etat, QString::fromLatin1(etat))
                .avec(&Achat::achetePar, QStringLiteral("u1"))));
    }
    QListView *vue()
    {
        return trouver<QListView>(QStringLiteral("listeAchats"));
    }
    // The rows as shown: "# HEADING" or "number | total | date | supplier | third line", "~" before a struck number.
    QStringList lignes()
    {
        QStringList resultat;
        // A hidden list reads as no rows, so waiting for a row count also waits for the list to be
        // visible.
        if (!vue()->isVisible())
            return resultat;
        const QAbstractItemModel *m = vue()->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const QModelIndex x = m->index(i, 0);
            // A heading carries only its title; the purchase roles are not read for it.
            if (x.data(DelegueAchat::RoleEntete).toBool()) {
                resultat << QStringLiteral("# ") + x.data().toString();
                continue;
            }
            QStringList parties{ (x.data(DelegueAchat::RoleAnnule).toBool() ? QStringLiteral("~") : QString())
                    + x.data().toString(),
                x.data(DelegueAchat::RoleTotal).toString(),
                x.data(DelegueAchat::RoleDate).toString(),
                x.data(DelegueAchat::RoleFournisseur).toString() };
            // The third line is joined only when there is one, so an ordinary paid purchase gives
            // four parts and no trailing separator.
            if (const QString suite = x.data(DelegueAchat::RoleSuite).toString(); !suite.isEmpty())
                parties << suite;
            resultat << parties.join(QStringLiteral(" | "));
        }
        return resultat;
    }
    QString texte(const char *nom)
    {
        return trouver<QLabel>(QString::fromLatin1(nom))->text();
    }
};

// The purchases are not inserted in display order, so the order seen comes from the purchase
// times. Midnight of 5 March belongs to today, and 23:59 on 4 March, about nine hours before the
// clock, to yesterday.
TEST_F(Achats_, ParJourLesPlusRecentsDAbordAvecFournisseurEtReste)
{
    achat(QStringLiteral("x1"), QStringLiteral("A-0001"), QDateTime(QDate(2024, 3, 1), QTime(16, 0)), 90000);
    achat(QStringLiteral("x2"), QStringLiteral("A-0002"), QDateTime(QDate(2024, 3, 4), QTime(23, 59)), 12500, 2500);
    achat(QStringLiteral("x3"),
        std::nullopt,
        QDateTime(QDate(2024, 3, 5), QTime(8, 30)),
        7000,
        0,
        std::nullopt,
        "validee",
        "locale");
    achat(QStringLiteral("x4"),
        QStringLiteral("A-0003"),
        QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
        5000,
        5000,
        QStringLiteral("absent"),
        "annule");
    montrer<EcranAchats>();
    // Seven rows: four purchases under three day headings.
    ASSERT_TRUE(attendreQue([&] { return lignes().size() == 7; }));
    EXPECT_EQ(lignes(),
        QStringList({ u"# AUJOURD'HUI"_qs,
            u"Provisoire | 7 000 FC | 05/03/2024 · 08:30 | Sans fournisseur"_qs,
            // Cancelled: struck through, its rest due not shown; a supplier the device lacks reads as none.
            u"~A-0003 | 5 000 FC | 05/03/2024 · 00:00 | Sans fournisseur | Annulé"_qs,
            u"# HIER"_qs,
            u"A-0002 | 12 500 FC | 04/03/2024 · 23:59 | Minoterie du Kivu | Reste dû : 2 500 FC"_qs,
            u"# VENDREDI 1 MARS 2024"_qs,
            u"A-0001 | 90 000 FC | 01/03/2024 · 16:00 | Minoterie du Kivu"_qs }));
    EXPECT_EQ(navigateur().pageCourante()->findChild<BarreTitre *>()->titre(), u"Achats"_qs);
    EXPECT_TRUE(trouver(QStringLiteral("nouvelAchat"))->isVisible());
}

TEST_F(Achats_, SeulsLesCentPlusRecentsEtLaListeSuitLaBase)
{
    const QDateTime debut(QDate(2024, 3, 5), QTime(8, 0));
    // One purchase a minute going back from 08:00, so x000 is the newest and x100, at 06:20, the
    // oldest. All fall on one day and share a single heading.
    for (int i = 0; i < 101; ++i)
        achat(QStringLiteral("x%1").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("A-%1").arg(i),
            debut.addSecs(-60 * i),
            100);
    montrer<EcranAchats>();
    // 100 purchases under the heading of their day.
    ASSERT_TRUE(attendreQue([&] { return lignes().size() == 101; }));
    // A-0 to A-99 make the hundred; A-100, the oldest, is left out.
    EXPECT_TRUE(lignes().last().startsWith(u"A-99 |"_qs));
    // A purchase recorded meanwhile comes first, the oldest one leaves.
    achat(QStringLiteral("neuf"), std::nullopt, debut.addSecs(60), 300, 300, std::nullopt, "validee", "locale");
    // The count is 101 before and after the insertion, so the wait also looks at row 1, the first
    // one under the heading. Without that it would pass on the old list.
    ASSERT_TRUE(attendreQue([&] { return lignes().size() == 101 && lignes().at(1).startsWith(u"Provisoire"_qs); }));
    EXPECT_TRUE(lignes().last().startsWith(u"A-98 |"_qs));
}

// Without the "acheter" right the refusal replaces the list, the button and even the title,
// although a purchase is stored.
TEST_F(Achats_, SansLeDroitLeRefusSansTitreNiBouton)
{
    droits("[]");
    achat(QStringLiteral("x1"), QStringLiteral("A-0001"), QDateTime(QDate(2024, 3, 5), QTime(8, 0)), 100);
    montrer<EcranAchats>();
    EXPECT_TRUE(trouver(QStringLiteral("refusAchats"))->isVisible());
    EXPECT_EQ(texte("refusAchats"), u"Vous n'avez pas le droit d'accéder à cet écran."_qs);
    EXPECT_FALSE(vue()->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("nouvelAchat"))->isVisible());
    EXPECT_TRUE(navigateur().pageCourante()->findChild<BarreTitre *>()->titre().isEmpty());
    // The right given later opens the list.
    droits(R"(["acheter"])");
    // Two rows, the heading and its purchase, appear in the screen that was already open.
    EXPECT_TRUE(attendreQue([&] { return lignes().size() == 2; }));
    EXPECT_FALSE(trouver(QStringLiteral("refusAchats"))->isVisible());
}

// The empty sentence takes the place of the list, which is hidden rather than shown without rows.
TEST_F(Achats_, SansAchatLaPhraseDuVide)
{
    montrer<EcranAchats>();
    // The sentence shows while the list loads too: the list's read is what is waited for.
    attendreBase();
    EXPECT_TRUE(attendreQue([&] { return trouver(QStringLiteral("aucunAchat"))->isVisible(); }));
    EXPECT_EQ(texte("aucunAchat"), u"Aucun achat récent."_qs);
    EXPECT_FALSE(vue()->isVisible());
}

TEST_F(Achats_, UnAchatToucheOuvreSaFiche)
{
    achat(QStringLiteral("x1"), QStringLiteral("A-0001"), QDateTime(QDate(2024, 3, 4), QTime(10, 0)), 12500, 2500);
    montrer<EcranAchats>();
    // Row 0 is the day heading and row 1 the purchase; both must exist before their positions are
    // asked for.
    ASSERT_TRUE(attendreQue([&] { return lignes().size() == 2; }));
    // The heading opens nothing.
    QTest::mouseClick(vue()->viewport(), Qt::LeftButton, {}, vue()->visualRect(vue()->model()->index(0, 0)).center());
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 0);
    // The click goes to the viewport because visualRect gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(vue()->viewport(), Qt::LeftButton, {}, vue()->visualRect(vue()->model()->index(1, 0)).center());
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("ficheAchat")) != nullptr; }));
    EXPECT_EQ(texte("numeroAchat"), u"A-0001"_qs);
    EXPECT_EQ(texte("totalAchat"), u"12 500 FC"_qs);
    EXPECT_EQ(texte("resteAchat"), u"2 500 FC"_qs);
}

// Relies on the "acheter" right written by SetUp, without which the entry would stay hidden and
// the wait would run out.
TEST_F(Achats_, LEntreeAchatsDeLaPagePlusOuvreCetEcran)
{
    montrer<PagePlus>();
    // The entry is there from the start, shown once the rights say purchases are allowed.
    ASSERT_TRUE(attendreQue([&] {
        QWidget *entree = chercher(QStringLiteral("achats"));
        return entree && entree->isVisible();
    }));
    cliquer(QStringLiteral("achats"));
    // The cast gives null while another page is current, so the wait lasts until the purchases
    // screen has taken its place.
    EXPECT_TRUE(attendreQue([&] { return qobject_cast<EcranAchats *>(navigateur().pageCourante()) != nullptr; }));
}

}
