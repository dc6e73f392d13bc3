/*
 * Drives the sales list, the page of one sale and the correction block on a test bench, and checks
 * the texts and widgets a user would see. Tests of the list and the page write rows to the bench's
 * database, show the screen, then poll, because the screens load and refresh asynchronously. The
 * correction block is instead handed sales built in memory, after its rights or connectivity are
 * set. Three parameterised groups repeat layout checks at a narrow width in French, English and
 * Swahili. The fixed clock and the agency "a1" are shared by the screen tests, so dates and agency
 * ids must agree with them.
 */
#include <QCalendarWidget>
#include <QLabel>
#include <QListView>
#include <QSet>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "ui/Toast.h"
#include "ui/ecrans/correction_vente/CorrectionVente.h"
#include "ui/ecrans/vente_detail/EcranVenteDetail.h"
#include "ui/ecrans/ventes/EcranVentes.h"
#include "ui/theme/CouleursStatut.h"
#include "ui/widgets/EtatVente.h"

namespace
{

using Json = nlohmann::ordered_json;

// The statut is looked at before the etat: a cancelled sale still marked "locale" reads "Annulée",
// not "En attente d'envoi". For a validated sale the etat decides, and two pairs share a label and
// colour: "refusee" with "abandonnee", "envoyee" with "serveur".
TEST(EtatVente_, LaPremiereConditionQuiTientDonneLeLibelle)
{
    // The language is fixed to French because the expected texts below are French literals.
    const auto l = lookupL(QLocale(QStringLiteral("fr")));
    struct Cas {
        const char *statut, *etat, *texte;
        QColor couleur;
    };
    const Cas cas[] = {
        { "annulee", "locale", "Annulée", CouleurStatut::gris },
        { "annulee", "serveur", "Annulée", CouleurStatut::gris },
        { "validee", "locale", "En attente d'envoi", CouleurStatut::ambre },
        { "validee", "refusee", "Refusée", CouleurStatut::rouge },
        { "validee", "abandonnee", "Refusée", CouleurStatut::rouge },
        { "validee", "envoyee", "Envoyée", CouleurStatut::vert },
        { "validee", "serveur", "Envoyée", CouleurStatut::vert },
    };
    for (const Cas &c : cas) {
        // Value-initialised, so fields other than the two set below keep their defaults and cannot
        // vary the label from case to case.
        Vente vente{};
        vente.statut = QString::fromLatin1(c.statut);
        vente.etat = QString::fromLatin1(c.etat);
        const LibelleEtatVente etat = etatVente(*l, vente);
        // The expected text goes through fromUtf8 because it holds accents: read as Latin-1, the
        // "é" of "Annulée" would become two characters and the comparison would fail. The codes
        // above are plain ASCII, where both readings agree.
        EXPECT_EQ(etat.texte, QString::fromUtf8(c.texte)) << c.statut << ' ' << c.etat;
        EXPECT_EQ(etat.couleur, c.couleur) << c.statut << ' ' << c.etat;
    }
}

// Sales of the agency "a1" stored as the till and the pull leave them.
class Ventes_ : public TestEcran
{
protected:
    void SetUp() override
    {
        sessionOuverte(
            Json{ { "nom", "Boutique Amani" }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        attendre(base().ecrireMeta(QStringLiteral("agences"), QStringLiteral(R"([{"id":"a1","nom":"Gombe"}])")));
        // Must stay the agency id that vente() writes, otherwise the list would have no sale to
        // show for the current agency.
        attendre(base().ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("a1")));
        // The bench's clock reads 5 March 2024, 10:00 local time.
        horloge().avancer(std::chrono::hours(1));
    }
    // Stores one sale of agency "a1" in CDF. The paid amount is derived, not passed: total + rendu
    // - resteDu, so a total of 5000 with 500 of change gives 5500, and the same total wholly on
    // credit gives 0. The defaults describe a validated sale, not sent yet, with no change, no
    // debt and no seller; a null venduPar is stored as an empty optional.
    void vente(const char *id,
        const char *numero,
        QDateTime venduLe,
        qint64 total,
        qint64 rendu = 0,
        qint64 resteDu = 0,
        const char *statut = "validee",
        const char *etat = "locale",
        const char *venduPar = nullptr)
    {
        attendre(base().inserer(base().ventes(),
            Changement<Vente>()
                .avec(&Vente::id, QString::fromLatin1(id))
                .avec(&Vente::numero, QString::fromLatin1(numero))
                .avec(&Vente::agenceId, QStringLiteral("a1"))
                .avec(&Vente::devise, QStringLiteral("CDF"))
                .avec(&Vente::statut, QString::fromLatin1(statut))
                .avec(&Vente::etat, QString::fromLatin1(etat))
                .avec(&Vente::total, total)
                .avec(&Vente::paye, total + rendu - resteDu)
                .avec(&Vente::rendu, rendu)
                .avec(&Vente::resteDu, resteDu)
                .avec(&Vente::venduLe, venduLe)
                .avec(&Vente::venduPar,
                    venduPar ? std::optional(QString::fromLatin1(venduPar)) : std::optional<QString>())));
    }
    // Stores one line of a sale. The amount fills both the unit price and the line amount whatever
    // the quantity, so "2" with 5000 is expected on screen as 5 000 FC, not 10 000. No article
    // "art" is stored by these tests, and the expected rows start with "?" accordingly.
    void ligne(const char *venteId, const char *id, const char *quantite, qint64 montant)
    {
        attendre(base().inserer(base().venteLignes(),
            Changement<VenteLigne>()
                .avec(&VenteLigne::id, QString::fromLatin1(id))
                .avec(&VenteLigne::venteId, QString::fromLatin1(venteId))
                .avec(&VenteLigne::articleId, QStringLiteral("art"))
                .avec(&VenteLigne::conditionnementId, QStringLiteral("cond"))
                .avec(&VenteLigne::quantite, QString::fromLatin1(quantite))
                .avec(&VenteLigne::prixUnitaire, montant)
                .avec(&VenteLigne::montant, montant)));
    }
    // Stores one cash payment. The amount is an integer in the smallest unit shown for its
    // currency: 3000 in CDF reads "3 000 FC", while 100 in USD reads "1,00 $".
    void paiement(const char *venteId, const char *id, qint64 montant, const char *devise)
    {
        attendre(base().inserer(base().ventePaiements(),
            Changement<VentePaiement>()
                .avec(&VentePaiement::id, QString::fromLatin1(id))
                .avec(&VentePaiement::venteId, QString::fromLatin1(venteId))
                .avec(&VentePaiement::devise, QString::fromLatin1(devise))
                .avec(&VentePaiement::mode, QStringLiteral("especes"))
                .avec(&VentePaiement::montant, montant)));
    }
    QStringList numeros()
    {
        QStringList resultat;
        auto *vue = trouver<QListView>(QStringLiteral("listeVentes"));
        // A hidden list counts as empty, whatever rows its model still holds, since the user sees
        // none of them.
        if (!vue->isVisible())
            return resultat;
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            resultat << vue->model()->index(i, 0).data().toString();
        return resultat;
    }
    // The label must exist when this is called, as the result is dereferenced at once. Its
    // visibility is not checked: the text of a hidden label is returned too.
    QString texte(const char *nom)
    {
        return trouver<QLabel>(QString::fromLatin1(nom))->text();
    }
    // The rows of the detail's card, as "label=value".
    QStringList rangees()
    {
        QStringList resultat;
        // Rows are kept in the order the card holds them, and the tests compare the whole list, so
        // a change of order fails them.
        for (QWidget *r : trouver(QStringLiteral("carteVente"))->findChildren<QWidget *>(QStringLiteral("rangee"))) {
            // isVisible() is also false while a parent is hidden, so the result stays empty until
            // the window is shown.
            if (r->isVisible())
                resultat << r->findChild<QLabel *>(QStringLiteral("libelle"))->text() + u'='
                        + r->findChild<QLabel *>(QStringLiteral("valeur"))->text();
        }
        return resultat;
    }
};

TEST_F(Ventes_, LesVentesDuJourLesPlusRecentesDAbordAvecLeurNombre)
{
    // These times pin the bounds of a day: midnight of 5 March and 23:59 belong to it, midnight of
    // 6 March already belongs to the next. The first list therefore holds V1-0002 then V1-0001,
    // without V1-0003.
    vente("v1", "V1-0001", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1000);
    vente("v2", "V1-0002", QDateTime(QDate(2024, 3, 5), QTime(23, 59)), 2000);
    vente("v3", "V1-0003", QDateTime(QDate(2024, 3, 6), QTime(0, 0)), 3000);
    vente("v4", "V1-0004", QDateTime(QDate(2024, 3, 4), QTime(12, 0)), 4000, 0, 0, "annulee", "serveur");
    auto *ecran = montrer<EcranVentes>();
    EXPECT_TRUE(attendreQue([&] {
        return numeros() == QStringList{ QStringLiteral("V1-0002"), QStringLiteral("V1-0001") };
    }));
    EXPECT_EQ(texte("jourEtNombre"), QStringLiteral("05/03/2024 · 2 tickets"));

    // The cancelled sale is still listed and still counted as a ticket; its state alone sets it
    // apart.
    ecran->definirJour(QDate(2024, 3, 4));
    EXPECT_TRUE(attendreQue([&] { return numeros() == QStringList{ QStringLiteral("V1-0004") }; }));
    EXPECT_EQ(texte("jourEtNombre"), QStringLiteral("04/03/2024 · 1 ticket"));
    const QModelIndex index = trouver<QListView>(QStringLiteral("listeVentes"))->model()->index(0, 0);
    EXPECT_EQ(index.data(DelegueVente::RoleEtat).toString(), QStringLiteral("Annulée"));
    EXPECT_EQ(index.data(DelegueVente::RoleHeure).toString(), QStringLiteral("12:00"));
    EXPECT_EQ(index.data(DelegueVente::RoleTotal).toString(), QStringLiteral("4 000 FC"));

    ecran->definirJour(QDate(2024, 3, 1));
    // The heading is waited for rather than an empty numeros(), which would also be empty with the
    // list merely hidden and so would not prove that the new day has loaded.
    EXPECT_TRUE(attendreQue([&] { return texte("jourEtNombre") == QStringLiteral("01/03/2024 · Aucun ticket"); }));
    EXPECT_TRUE(trouver<QLabel>(QStringLiteral("aucuneVente"))->isVisible());
    EXPECT_EQ(texte("aucuneVente"), QStringLiteral("Aucune vente ce jour-là."));
}

TEST_F(Ventes_, UneVenteEnregistreeApparaitSansRafraichir)
{
    montrer<EcranVentes>();
    // Seeing the empty day first proves that the sale stored next arrives through a live update
    // and not through the first load.
    EXPECT_TRUE(attendreQue([&] { return texte("jourEtNombre") == QStringLiteral("05/03/2024 · Aucun ticket"); }));
    vente("v1", "V1-0001", QDateTime(QDate(2024, 3, 5), QTime(9, 30)), 1000);
    EXPECT_TRUE(attendreQue([&] { return numeros() == QStringList{ QStringLiteral("V1-0001") }; }));
}

TEST_F(Ventes_, LeCalendrierVaDe365JoursAvantADemain)
{
    montrer<EcranVentes>();
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("choisirJour"))->isVisible(); }));
    cliquer(QStringLiteral("choisirJour"));
    QCalendarWidget *calendrier = nullptr;
    // The assignment inside the condition is intended: the poll ends once the pointer is not null.
    // ASSERT stops the test before the null pointer would be used below.
    ASSERT_TRUE(attendreQue([&] { return (calendrier = chercher<QCalendarWidget>(QStringLiteral("calendrier"))); }));
    // 365 days before 5 March 2024 is 6 March 2023, not 5 March, because 29 February 2024 lies
    // between them.
    EXPECT_EQ(calendrier->minimumDate(), QDate(2023, 3, 6));
    EXPECT_EQ(calendrier->maximumDate(), QDate(2024, 3, 6));
    EXPECT_EQ(calendrier->selectedDate(), QDate(2024, 3, 5));
    calendrier->setSelectedDate(QDate(2024, 2, 1));
    cliquer(QStringLiteral("confirmer"));
    EXPECT_TRUE(attendreQue([&] { return texte("jourEtNombre").startsWith(QStringLiteral("01/02/2024")); }));

    // Cancelling leaves the day as it was.
    cliquer(QStringLiteral("choisirJour"));
    // The calendar is looked up again for the second opening instead of trusting the earlier
    // pointer, and it must be visible, so that one left hidden by the first opening does not pass
    // for it.
    ASSERT_TRUE(attendreQue([&] {
        return (calendrier = chercher<QCalendarWidget>(QStringLiteral("calendrier"))) && calendrier->isVisible();
    }));
    calendrier->setSelectedDate(QDate(2024, 3, 3));
    cliquer(QStringLiteral("annuler"));
    // Waits for the dialog to close before reading the heading: the day is expected to be
    // unchanged, so a check made too early would pass without proving anything.
    EXPECT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    EXPECT_TRUE(texte("jourEtNombre").startsWith(QStringLiteral("01/02/2024")));
}

// Adds a language code as parameter to the sales fixture. WithParamInterface is used because
// Ventes_ already derives from the test base class, which TestWithParam would bring in a second
// time.
class JoursEtroits_ : public Ventes_, public ::testing::WithParamInterface<const char *>
{
};

// At a phone's width the day picker names the seven days whole and each apart from the others, in every language,
// in the week's order of that language.
TEST_P(JoursEtroits_, LesSeptJoursSeLisentEntiersEtDistincts)
{
    // Set before the screen is created, so that its texts are built in the tested language from
    // the start.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 800);
    montrer<EcranVentes>();
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("choisirJour"))->isVisible(); }));
    cliquer(QStringLiteral("choisirJour"));
    QWidget *rangee = nullptr;
    ASSERT_TRUE(
        attendreQue([&] { return (rangee = chercher(QStringLiteral("joursCalendrier"))) && rangee->isVisible(); }));
    Geometrie::disposer();
    auto *calendrier = trouver<QCalendarWidget>(QStringLiteral("calendrier"));
    QStringList noms;
    for (const QLabel *nom : rangee->findChildren<QLabel *>()) {
        EXPECT_TRUE(Geometrie::texteEntier(*nom)) << nom->text().toStdString();
        noms.append(nom->text());
    }
    // ASSERT rather than EXPECT, as first() below needs a list that is not empty.
    ASSERT_EQ(noms.size(), 7);
    // A set drops duplicates, so seven entries mean seven different names. Single initials would
    // fail in French: L, M, M, J, V, S, D leave six.
    EXPECT_EQ(QSet<QString>(noms.begin(), noms.end()).size(), 7) << noms.join(u' ').toStdString();
    // The expected first day comes from the calendar itself, named in the tested language.
    // Comparing one letter without case leaves the labels free to be abbreviated: for a week
    // starting on Monday, French gives "lundi" and the first label must start with "l".
    const QString premier =
        QLocale(QString::fromLatin1(GetParam())).dayName(calendrier->firstDayOfWeek(), QLocale::LongFormat);
    EXPECT_TRUE(premier.startsWith(noms.first().left(1), Qt::CaseInsensitive)) << noms.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Langues, JoursEtroits_, ::testing::Values("fr", "en", "sw"));

TEST_F(Ventes_, SansAgenceRienQueLeJourSansVente)
{
    // With agencies known, one is always current (the first when none is chosen): none means no agency known.
    attendre(base().ecrireMeta(QStringLiteral("agences"), QStringLiteral("[]")));
    // Replaces the agency chosen in SetUp by an empty one.
    attendre(base().ecrireMeta(QStringLiteral("agence_courante"), QString()));
    // Sold on the day being shown, for agency "a1": without a stored sale, the empty list expected
    // below would prove nothing.
    vente("v1", "V1-0001", QDateTime(QDate(2024, 3, 5), QTime(9, 30)), 1000);
    montrer<EcranVentes>();
    // The label shows while the screen loads too: its reads are what is waited for, or the sale could come later.
    attendreBase();
    EXPECT_TRUE(attendreQue([&] { return trouver<QLabel>(QStringLiteral("aucuneVente"))->isVisible(); }));
    EXPECT_FALSE(trouver(QStringLiteral("enteteVentes"))->isVisible());
    EXPECT_TRUE(numeros().isEmpty());
}

TEST_F(Ventes_, LeDetailMontreLignesPaiementsRenduEtResteDu)
{
    struct Cas {
        const char *nom;
        qint64 rendu, resteDu;
        std::vector<std::pair<qint64, const char *>> paiements;
        QStringList attendu;
    };
    // An amount of zero has no row: "À rendre" is expected only in the case with 500 of change,
    // and "Reste dû" only in the credit case. Payments get a row apiece, with their own currency.
    const Cas cas[] = {
        { "deuxDevisesAvecRendu",
            500,
            0,
            { { 3000, "CDF" }, { 100, "USD" } },
            { QStringLiteral("? —  × 2=5 000 FC"),
                QStringLiteral("Total=5 000 FC"),
                QStringLiteral("Paiements=3 000 FC"),
                QStringLiteral("Paiements=1,00 $"),
                QStringLiteral("À rendre=500 FC") } },
        { "credit",
            0,
            5000,
            {},
            { QStringLiteral("? —  × 2=5 000 FC"),
                QStringLiteral("Total=5 000 FC"),
                QStringLiteral("Reste dû=5 000 FC") } },
        { "juste",
            0,
            0,
            { { 5000, "CDF" } },
            { QStringLiteral("? —  × 2=5 000 FC"),
                QStringLiteral("Total=5 000 FC"),
                QStringLiteral("Paiements=5 000 FC") } },
    };
    int n = 0;
    for (const Cas &c : cas) {
        // The cases share one database, so the ids are numbered: sale v1 has the line v1l and the
        // payments v1p1 and v1p2, the next sale is v2. The ticket number stays the same, which
        // leaves the id to tell the sales apart. A named QByteArray keeps the characters alive for
        // all the calls that take constData().
        const QByteArray id = "v" + QByteArray::number(++n);
        vente(id.constData(), "V1-0009", QDateTime(QDate(2024, 3, 5), QTime(9, 30)), 5000, c.rendu, c.resteDu);
        ligne(id.constData(), QByteArray(id + "l").constData(), "2", 5000);
        int p = 0;
        for (const auto &[montant, devise] : c.paiements)
            paiement(id.constData(), QByteArray(id + "p" + QByteArray::number(++p)).constData(), montant, devise);
        auto *page = new EcranVenteDetail(fournisseurs(), QString::fromLatin1(id));
        navigateur().definirPremierePage(page);
        racine().show();
        // Comparing the whole list waits out partial loads, where the lines or payments have not
        // arrived yet, and also fails on a row too many.
        EXPECT_TRUE(attendreQue([&] { return rangees() == c.attendu; }))
            << c.nom << ": " << rangees().join(u'|').toStdString();
        EXPECT_EQ(texte("etatVente"), QStringLiteral("En attente d'envoi"));
        EXPECT_EQ(texte("dateVente"), QStringLiteral("05/03/2024 09:30"));
    }
}

TEST_F(Ventes_, LeDetailSuitLaVente)
{
    vente("v1", "V1-0001", QDateTime(QDate(2024, 3, 5), QTime(9, 30)), 5000);
    auto *page = new EcranVenteDetail(fournisseurs(), QStringLiteral("v1"));
    navigateur().definirPremierePage(page);
    racine().show();
    ASSERT_TRUE(attendreQue([&] { return texte("etatVente") == QStringLiteral("En attente d'envoi"); }));
    // Written straight to the database while the page is open: the page has to notice the change
    // by itself, as the test asks for no reload.
    attendre(base().mettreAJour(base().ventes(),
        Changement<Vente>().avec(&Vente::etat, QStringLiteral("envoyee")),
        base().ventes().col(&Vente::id).egal(QStringLiteral("v1"))));
    EXPECT_TRUE(attendreQue([&] { return texte("etatVente") == QStringLiteral("Envoyée"); }));
    attendre(base().supprimer(base().ventes(), base().ventes().col(&Vente::id).egal(QStringLiteral("v1"))));
    // Deleting the sale hides the page's body but does not destroy it: trouver still finds it.
    EXPECT_TRUE(attendreQue([&] { return !trouver(QStringLiteral("corpsVente"))->isVisible(); }));
}

}

namespace
{

// The correction block over one stored sale, as the detail shows it.
class Correction_ : public Ventes_
{
protected:
    // Stores the user's rights as the text of a JSON array, such as ["annuler_vente"]. The rights
    // provider catches up later, so a test that changes them while a block is shown has to wait
    // for it.
    void droits(const QString &json)
    {
        attendre(base().ecrireMeta(QStringLiteral("droits"), json));
    }
    // Builds a sale in memory without storing it, for handing straight to definirVente(). A null
    // venduPar leaves the sale without a seller.
    Vente venteDe(const char *venduPar, QDateTime venduLe, const char *statut, const char *etat)
    {
        Vente v{};
        v.id = QStringLiteral("v1");
        v.numero = QStringLiteral("V1-0001");
        v.statut = QString::fromLatin1(statut);
        v.etat = QString::fromLatin1(etat);
        v.devise = QStringLiteral("CDF");
        v.venduLe = std::move(venduLe);
        if (venduPar)
            v.venduPar = QString::fromLatin1(venduPar);
        return v;
    }
    CorrectionVente *bloc()
    {
        return chercher<CorrectionVente>(QStringLiteral("correctionVente"));
    }
};

TEST_F(Correction_, QuandLeBlocSeMontre)
{
    // Now is 5 March 2024, 10:00; the user is "u1".
    const QDateTime maintenant(QDate(2024, 3, 5), QTime(10, 0));
    struct Cas {
        const char *nom;
        const char *venduPar;
        qint64 minutesAvant;
        const char *statut, *etat;
        const char *droits;
        bool attendu;
    };
    // The block shows for a validated sale that the server has ("envoyee" or "serveur"), if it is
    // the user's own and under 48 hours old, or if the user holds "annuler_vente". The limit is
    // exclusive: 47 h 59 min (2879 minutes) passes, 48 h (2880) does not. The cases with the right
    // are all 60 minutes old, so they say nothing about a deadline for its holders.
    const Cas cas[] = {
        { "sienneDansLeDelai", "u1", 47 * 60 + 59, "validee", "envoyee", "[]", true },
        { "sienneHorsDelai", "u1", 48 * 60, "validee", "envoyee", "[]", false },
        { "tireeDuServeur", "u1", 60, "validee", "serveur", "[]", true },
        { "autreSansDroit", "u2", 60, "validee", "envoyee", "[]", false },
        { "autreAvecDroit", "u2", 60, "validee", "envoyee", R"(["annuler_vente"])", true },
        { "sansVendeurAvecDroit", nullptr, 60, "validee", "envoyee", R"(["annuler_vente"])", true },
        { "sansVendeurSansDroit", nullptr, 60, "validee", "envoyee", "[]", false },
        { "pasEncoreEnvoyee", "u1", 60, "validee", "locale", "[]", false },
        { "refusee", "u1", 60, "validee", "refusee", "[]", false },
        { "abandonnee", "u1", 60, "validee", "abandonnee", "[]", false },
        { "annulee", "u1", 60, "annulee", "serveur", "[]", false },
    };
    // One block serves all the cases in turn, so definirVente() must also hide what an earlier
    // sale had made visible.
    auto *page = montrer<CorrectionVente>();
    for (const Cas &c : cas) {
        droits(QString::fromLatin1(c.droits));
        // Waits until the provider agrees with the case on "annuler_vente"; otherwise the sale
        // could be judged with the rights of the case before.
        attendreQue([&] {
            return fournisseurs().droitsProvider().valeurOu({}).contains(QStringLiteral("annuler_vente"))
                == QByteArray(c.droits).contains("annuler_vente");
        });
        page->definirVente(venteDe(c.venduPar, maintenant.addSecs(-c.minutesAvant * 60), c.statut, c.etat));
        // Read without polling: definirVente() has to settle the visibility before it returns.
        EXPECT_EQ(page->isVisible(), c.attendu) << c.nom;
    }
}

TEST_F(Correction_, HorsLigneSeulementLaPhraseEtLesBoutonsAuRetour)
{
    // Set before the block is created, so that it starts with the connectivity unknown rather than
    // online.
    connectiviteInitiale(std::nullopt);
    auto *page = montrer<CorrectionVente>();
    page->definirVente(venteDe("u1", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "validee", "envoyee"));
    ASSERT_TRUE(page->isVisible());
    // Unknown connectivity counts as offline.
    EXPECT_EQ(texte("ligneCorrection"), QStringLiteral("Disponible en ligne"));
    EXPECT_FALSE(trouver(QStringLiteral("annulerVente"))->isVisible());
    connectivite().signaler(true);
    EXPECT_TRUE(attendreQue([&] { return trouver(QStringLiteral("annulerVente"))->isVisible(); }));
    // The deadline is the time of sale plus 48 hours: 5 March 09:00 gives 07/03 09:00.
    EXPECT_EQ(texte("ligneCorrection"), QStringLiteral("Modifiable jusqu'au 07/03 09:00"));
}

class CorrectionEtroite_ : public Correction_, public ::testing::WithParamInterface<const char *>
{
};

// At a phone's width the edit and cancel buttons keep their whole labels in every language: they stand one above
// the other when they cannot stand side by side.
TEST_P(CorrectionEtroite_, LesBoutonsGardentLeurLibelleEntier)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 800);
    // The callback stands behind the edit button. Nothing is clicked in this test, so it just has
    // to exist and match the expected signature.
    auto *page = montrer<CorrectionVente>(
        CorrectionVente::Modification([](QWidget *, Vente) -> QCoro::Task<bool> { co_return false; }));
    page->definirVente(venteDe("u1", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "validee", "envoyee"));
    ASSERT_TRUE(attendreQue([&] {
        return trouver(QStringLiteral("annulerVente"))->isVisible()
            && trouver(QStringLiteral("modifierVente"))->isVisible();
    }));
    Geometrie::disposer();
    for (const char *nom : { "modifierVente", "annulerVente" }) {
        QWidget *bouton = trouver(QString::fromLatin1(nom));
        // The size hint is the width the button asks for to fit its content; anything narrower
        // could cut the label.
        EXPECT_GE(bouton->width(), bouton->sizeHint().width()) << nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, CorrectionEtroite_, ::testing::Values("fr", "en", "sw"));

class DetailEtroit_ : public Ventes_, public ::testing::WithParamInterface<const char *>
{
};

// On the sale's page too, at a phone's width, where a sale of many lines makes the page scroll: the two buttons
// keep their whole labels, one above the other when they cannot stand side by side.
TEST_P(DetailEtroit_, LesBoutonsDeCorrectionGardentLeurLibelleEntier)
{
    portee().definirLangue(QString::fromLatin1(GetParam()));
    // Meets the conditions of the correction block: sent, sold by the user "u1", one hour before
    // the bench's clock. With the default etat "locale" the buttons would not show. The total
    // matches the eight lines of 1000.
    vente("v1", "V1-0001", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), 8000, 0, 0, "validee", "envoyee", "u1");
    for (int i = 1; i <= 8; ++i)
        ligne("v1", QByteArray("l" + QByteArray::number(i)).constData(), "1", 1000);
    racine().resize(380, 700);
    auto *page = new EcranVenteDetail(fournisseurs(), QStringLiteral("v1"));
    navigateur().definirPremierePage(page);
    racine().show();
    ASSERT_TRUE(attendreQue([&] {
        QWidget *annuler = chercher(QStringLiteral("annulerVente"));
        // Nine rows are the eight lines plus the total; the sale has no payment, change or debt to
        // add others. Waiting for them ensures that the buttons are measured on the full page. The
        // null check covers polls made before the button exists.
        return annuler && annuler->isVisible() && rangees().size() >= 9;
    }));
    Geometrie::disposer();
    for (const char *nom : { "modifierVente", "annulerVente" }) {
        QWidget *bouton = trouver(QString::fromLatin1(nom));
        EXPECT_GE(bouton->width(), bouton->sizeHint().width()) << nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, DetailEtroit_, ::testing::Values("fr", "en", "sw"));

TEST_F(Correction_, AnnulerDemandeConfirmationEtUnRefusNEnvoieRien)
{
    avecServeurLocal();
    auto *page = montrer<CorrectionVente>();
    page->definirVente(venteDe("u1", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "validee", "envoyee"));
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("annulerVente"))->isVisible(); }));
    // Counted just before the click, so that requests made while the block was starting are not
    // blamed on the cancelled dialog.
    const auto avant = serveur().requetes().size();
    cliquer(QStringLiteral("annulerVente"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    // "annuler" is the dialog's own button for backing out, not "annulerVente", which opened the
    // dialog.
    cliquer(QStringLiteral("annuler"));
    EXPECT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    EXPECT_EQ(serveur().requetes().size(), avant);
    EXPECT_FALSE(page->occupe());
}

TEST_F(Correction_, UneAnnulationRefuseeParLeServeurDitSonMessage)
{
    avecServeurLocal();
    auto *page = montrer<CorrectionVente>();
    // A sale the server does not hold: its refusal is shown, the buttons come back.
    page->definirVente(venteDe("u1", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "validee", "envoyee"));
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("annulerVente"))->isVisible(); }));
    cliquer(QStringLiteral("annulerVente"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    cliquer(QStringLiteral("confirmer"));
    EXPECT_TRUE(attendreQue([&] { return !navigateur().toast()->texte().isEmpty(); }));
    // The wording of the refusal is left open; the test requires a message that is not the one for
    // success.
    EXPECT_NE(navigateur().toast()->texte(), QStringLiteral("Correction enregistrée."));
    // Polled, because the block may still be busy at the moment the toast appears.
    EXPECT_TRUE(attendreQue([&] { return !page->occupe(); }));
}

}
