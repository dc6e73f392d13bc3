/*
 * Checks the sheet of a single purchase: when it offers to edit or cancel, which figures it shows,
 * and what happens when a correction succeeds, fails or is interrupted. The first fixture builds
 * the purchase in memory and opens the sheet over the list, so the display rules need no stored
 * row. The last one records a purchase and synchronises it with the local server, so that a
 * correction goes there and comes back to the base. Progress is followed by counting: one overlay
 * is the sheet, two the sheet and its confirmation, and a page depth of two means the editor was
 * opened.
 */
#include "ui/ecrans/achats/FicheAchat.h"

#include <QLabel>
#include <QListView>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/LigneAchat.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"
#include "ui/ecrans/achats/EcranAchats.h"
#include "ui/widgets/Bouton.h"

namespace
{

using Json = nlohmann::ordered_json;
using Demo = ServeurLocal::Demo;

// The sheet of one purchase, opened over the purchases list; the bench's clock reads 5 March 2024, 09:00 and the
// user is "u1".
class FicheAchat_ : public TestEcran
{
protected:
    // Called by each test rather than by SetUp, because tests using the local server start it
    // before opening the session.
    void ouvrirSession()
    {
        sessionOuverte(Json{ { "nom", "Boutique Amani" }, { "devise_principale", "CDF" } });
    }
    // Waits until the provider knows the "acheter" right, so the sheet does not open on missing
    // rights. If that right was already there, the wait ends at once, perhaps before the rest of
    // the new set has arrived; a test that depends on another right must wait for it too.
    void droits(const char *json)
    {
        attendre(base().ecrireMeta(QStringLiteral("droits"), QString::fromLatin1(json)));
        (void)attendreQue(
            [&] { return fournisseurs().droitsProvider().valeurOu({}).contains(QStringLiteral("acheter")); });
    }
    // A purchase that exists only in memory, with 2500 of its 12500 still due. Its id is fixed,
    // which is why the scripted requests below name "achats/x1".
    static Achat achatDe(const char *achetePar,
        QDateTime acheteLe,
        const char *statut = "validee",
        const char *etat = "serveur",
        std::optional<QString> numero = QStringLiteral("A-0007"))
    {
        Achat a{};
        a.id = QStringLiteral("x1");
        a.numero = std::move(numero);
        a.agenceId = QStringLiteral("a1");
        a.totalPrincipal = 12500;
        a.resteDuPrincipal = 2500;
        a.acheteLe = std::move(acheteLe);
        a.statut = QString::fromLatin1(statut);
        a.etat = QString::fromLatin1(etat);
        // A null buyer leaves the field at its default, for a purchase whose buyer is not known.
        if (achetePar)
            a.achetePar = QString::fromLatin1(achetePar);
        return a;
    }
    // The list is shown only the first time, so a test can open several sheets in turn over the
    // same page. The wait uses EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    FicheAchat *ouvrir(const Achat &achat)
    {
        if (!navigateur().premierePage())
            montrer<EcranAchats>();
        auto *fiche = new FicheAchat(fournisseurs(), achat);
        navigateur().ouvrirFeuille(fiche);
        EXPECT_TRUE(attendreQue([&] { return fiche->isVisible(); }));
        return fiche;
    }
    QString texte(const char *nom)
    {
        return trouver<QLabel>(QString::fromLatin1(nom))->text();
    }
    // False for a control that is missing as well as for one that is hidden, so the tests do not
    // depend on which of the two the sheet does.
    bool montre(const char *nom)
    {
        QWidget *w = chercher(QString::fromLatin1(nom));
        return w && w->isVisible();
    }
};

// One row per reason to offer or withhold the correction, all run in a single session; each turn
// must therefore wait for its own rights and connection before opening the sheet.
TEST_F(FicheAchat_, LesBoutonsSelonLAgeLAuteurLeDroitLEtatEtLaConnexion)
{
    ouvrirSession();
    // The same instant as the bench's clock, so minutesAvant is the purchase's age as the sheet
    // sees it.
    const QDateTime maintenant(QDate(2024, 3, 5), QTime(9, 0));
    // rien hides the whole correction area, horsLigne shows it with a line of text and no button,
    // boutons shows it with both buttons.
    enum Attendu { rien, horsLigne, boutons };
    struct Cas {
        const char *nom;
        const char *achetePar;
        qint64 minutesAvant;
        const char *statut, *etat;
        const char *droits;
        bool connecte;
        Attendu attendu;
    };
    // The limit of 24 hours is exclusive: 23 * 60 + 59 = 1439 minutes, bought on 4 March at 09:01,
    // still has the buttons, while 1440 minutes, bought at 09:00, has none. The "corriger_achats"
    // right opens the purchases of others, or of an unknown buyer, but does not extend the time.
    // The purchase must also be validated and sent. Being offline matters last: it gives the
    // offline line only where the buttons would otherwise show, so another user's purchase without
    // the right still shows nothing.
    const Cas cas[] = {
        { "sienDansLeDelai", "u1", 23 * 60 + 59, "validee", "serveur", R"(["acheter"])", true, boutons },
        { "sienEnvoye", "u1", 60, "validee", "envoyee", R"(["acheter"])", true, boutons },
        { "ilYA24Heures", "u1", 24 * 60, "validee", "serveur", R"(["acheter"])", true, rien },
        { "ilYA25Heures", "u1", 25 * 60, "validee", "serveur", R"(["acheter"])", true, rien },
        { "ilYA25HeuresAvecDroit",
            "u1",
            25 * 60,
            "validee",
            "serveur",
            R"(["acheter","corriger_achats"])",
            true,
            rien },
        { "dUnAutreSansDroit", "u2", 60, "validee", "serveur", R"(["acheter"])", true, rien },
        { "dUnAutreSansDroitHorsLigne", "u2", 60, "validee", "serveur", R"(["acheter"])", false, rien },
        { "dUnAutreAvecDroit", "u2", 60, "validee", "serveur", R"(["acheter","corriger_achats"])", true, boutons },
        { "sansAcheteurAvecDroit",
            nullptr,
            60,
            "validee",
            "serveur",
            R"(["acheter","corriger_achats"])",
            true,
            boutons },
        { "sansAcheteurSansDroit", nullptr, 60, "validee", "serveur", R"(["acheter"])", true, rien },
        { "pasEncoreEnvoye", "u1", 60, "validee", "locale", R"(["acheter"])", true, rien },
        { "refuseParLeServeur", "u1", 60, "validee", "refusee", R"(["acheter"])", true, rien },
        { "abandonne", "u1", 60, "validee", "abandonnee", R"(["acheter"])", true, rien },
        { "annule", "u1", 60, "annule", "serveur", R"(["acheter"])", true, rien },
        { "horsLigne", "u1", 60, "validee", "serveur", R"(["acheter"])", false, horsLigne },
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        droits(c.droits);
        connectivite().signaler(c.connecte);
        // The fallback is the opposite of the expected value, so a provider that has no value yet
        // keeps the wait going.
        ASSERT_TRUE(attendreQue([&] { return fournisseurs().connecteProvider().valeurOu(!c.connecte) == c.connecte; }));
        // Waits for the rights to agree with this case in both directions, gained or lost. The
        // wait in droits is not enough, since "acheter" is already there from the case before.
        ASSERT_TRUE(attendreQue([&] {
            return fournisseurs().droitsProvider().valeurOu({}).contains(u"corriger_achats"_qs)
                == QByteArray(c.droits).contains("corriger_achats");
        }));
        ouvrir(achatDe(c.achetePar, maintenant.addSecs(-c.minutesAvant * 60), c.statut, c.etat));
        // The area is visible both with the buttons and with the offline line.
        EXPECT_EQ(montre("correctionAchat"), c.attendu != rien);
        EXPECT_EQ(montre("modifierAchat"), c.attendu == boutons);
        EXPECT_EQ(montre("annulerAchat"), c.attendu == boutons);
        if (c.attendu == horsLigne) {
            EXPECT_EQ(texte("ligneCorrection"), u"Disponible en ligne"_qs);
        }
        // The sheet must be gone before the next turn, or the lookups by name could find the
        // controls of the previous case.
        navigateur().fermerSuperpositions();
        ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    }
}

// Adds a language code as parameter to the helpers of the sheet's fixture.
class FicheAchatEtroite_ : public FicheAchat_, public ::testing::WithParamInterface<const char *>
{
};

// At a phone's width the edit and cancel buttons keep their whole labels in every language: they stand one above
// the other when they cannot stand side by side.
TEST_P(FicheAchatEtroite_, LesBoutonsGardentLeurLibelleEntier)
{
    ouvrirSession();
    droits(R"(["acheter"])");
    connectivite().signaler(true);
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().connecteProvider().valeurOu(false); }));
    // Language and width are set before the sheet opens, so its first layout already has the long
    // labels and the narrow window.
    portee().definirLangue(QString::fromLatin1(GetParam()));
    racine().resize(380, 800);
    ouvrir(achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 0))));
    ASSERT_TRUE(attendreQue([&] { return montre("annulerAchat") && montre("modifierAchat"); }));
    Geometrie::disposer();
    for (const char *nom : { "modifierAchat", "annulerAchat" }) {
        // The size hint is the width the button asks for its content; a narrower button would have
        // to cut its label.
        auto *bouton = trouver<Bouton>(QString::fromLatin1(nom));
        EXPECT_GE(bouton->width(), bouton->sizeHint().width()) << nom;
    }
    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
}

// Each language becomes a test of its own, so a failure names the language whose labels are too
// long.
INSTANTIATE_TEST_SUITE_P(Langues, FicheAchatEtroite_, ::testing::Values("fr", "en", "sw"));

TEST_F(FicheAchat_, LesChiffresLEcheanceEtAnnuleSansReste)
{
    ouvrirSession();
    droits(R"(["acheter"])");
    ouvrir(achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 5))));
    EXPECT_EQ(texte("numeroAchat"), u"A-0007"_qs);
    EXPECT_EQ(texte("sousTitreFeuille"), u"05/03/2024 08:05"_qs);
    EXPECT_FALSE(montre("achatAnnule"));
    EXPECT_EQ(texte("totalAchat"), u"12 500 FC"_qs);
    EXPECT_EQ(texte("resteAchat"), u"2 500 FC"_qs);
    // The deadline is the purchase time plus 24 hours: 5 March 08:05 gives 6 March 08:05.
    EXPECT_EQ(texte("ligneCorrection"), u"Modifiable jusqu'au 06/03 08:05"_qs);
    navigateur().fermerSuperpositions();
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));

    // Without a number the sheet shows a dash, where the list writes "Provisoire".
    Achat annule = achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 5)), "annule", "serveur", std::nullopt);
    annule.resteDuPrincipal = 0;
    ouvrir(annule);
    EXPECT_EQ(texte("numeroAchat"), u"—"_qs);
    EXPECT_TRUE(montre("achatAnnule"));
    EXPECT_EQ(texte("achatAnnule"), u"Annulé"_qs);
    EXPECT_FALSE(montre("resteAchat"));
}

// A failed cancellation must leave everything ready for another try: the sheet open, no longer
// busy, its button enabled.
TEST_F(FicheAchat_, AnnulerSansReseauDitLErreurEtGardeLaFiche)
{
    avecServeurLocal();
    ouvrirSession();
    droits(R"(["acheter"])");
    // Scripted before the click, so the cancellation request meets the cut connection.
    serveur().scripter("POST", "achats/x1/annulation", ServeurLocal::Reponse::coupure(2));
    auto *fiche = ouvrir(achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 0))));
    // Becomes null if the sheet is destroyed, so the later check tells a deleted sheet from a
    // visible one.
    QPointer<FicheAchat> garde(fiche);
    cliquer(QStringLiteral("annulerAchat"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 2; }));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return !navigateur().toast()->texte().isEmpty(); }));
    EXPECT_EQ(navigateur().toast()->texte(), u"Pas de connexion au serveur."_qs);
    // The message can appear before the correction has finished, so the end of the busy state is
    // waited for, not read at once.
    EXPECT_TRUE(attendreQue([&] { return !fiche->correction()->occupe(); }));
    EXPECT_TRUE(garde && fiche->isVisible());
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
    EXPECT_TRUE(trouver(QStringLiteral("annulerAchat"))->isEnabled());
}

TEST_F(FicheAchat_, UnRefusDeConfirmerNEnvoieRien)
{
    avecServeurLocal();
    ouvrirSession();
    droits(R"(["acheter"])");
    ouvrir(achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 0))));
    cliquer(QStringLiteral("annulerAchat"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 2; }));
    // "annuler" is the button that declines in the confirmation; "annulerAchat" is the one on the
    // sheet that opened it.
    cliquer(QStringLiteral("annuler"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
    EXPECT_TRUE(serveur().requetes("POST", "achats/x1/annulation").empty());
    EXPECT_TRUE(montre("ficheAchat"));
}

TEST_F(FicheAchat_, ModifierSansReseauDitLErreurEtGardeLaFiche)
{
    avecServeurLocal();
    ouvrirSession();
    droits(R"(["acheter"])");
    // Editing first reads the purchase from the server, without asking for confirmation, so this
    // read is the request that has to fail.
    serveur().scripter("GET", "achats/x1", ServeurLocal::Reponse::coupure(2));
    auto *fiche = ouvrir(achatDe("u1", QDateTime(QDate(2024, 3, 5), QTime(8, 0))));
    cliquer(QStringLiteral("modifierAchat"));
    ASSERT_TRUE(attendreQue([&] { return !navigateur().toast()->texte().isEmpty(); }));
    EXPECT_EQ(navigateur().toast()->texte(), u"Pas de connexion au serveur."_qs);
    EXPECT_TRUE(attendreQue([&] { return !fiche->correction()->occupe(); }));
    EXPECT_TRUE(fiche->isVisible());
    // Still only the list page: the editor is not opened without the server's copy.
    EXPECT_EQ(navigateur().profondeur(), 1);
}

// Against the local company server: a purchase recorded on the device and pushed by a synchronisation.
class FicheAchatServeur_ : public FicheAchat_
{
protected:
    // Two synchronisations frame the purchase: the first runs before it is recorded, the second
    // sends it. Ten units at 2000 make 20,000 CDF, and the cash payment covers that exactly, so
    // nothing stays due.
    void SetUp() override
    {
        avecServeurLocal();
        sessionOuverte();
        attendre(fournisseurs().moteurProvider().synchroniser());
        LigneAchat ligne;
        ligne.articleId = QString::fromLatin1(Demo::articleRiz);
        ligne.quantite = Decimal(10);
        ligne.prixUnitaire = 2000;
        ligne.devise = QStringLiteral("CDF");
        auto enregistrement = fournisseurs().ecrituresProvider().enregistrerAchat(QString::fromLatin1(Demo::agence1),
            std::nullopt,
            { ligne },
            std::nullopt,
            { Paiement{ 20000, QStringLiteral("CDF"), QStringLiteral("especes") } });
        m_id = attendre(std::move(enregistrement));
        attendre(fournisseurs().moteurProvider().synchroniser());
        // The sheet offers no correction for a purchase still "locale", so the tests would mean
        // nothing. A fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(etat(), QStringLiteral("locale"));
        // The setup's own requests are forgotten, so the counts in the tests cover only what the
        // sheet sends.
        serveur().effacerRequetes();
    }
    QString etat()
    {
        return brut(QStringLiteral("SELECT etat FROM achats WHERE id = '%1'").arg(m_id)).at(0).at(0);
    }
    QString statut()
    {
        return brut(QStringLiteral("SELECT statut FROM achats WHERE id = '%1'").arg(m_id)).at(0).at(0);
    }
    // Reads the purchase as the base holds it after the synchronisation. The row must exist, as
    // the result is dereferenced directly.
    Achat stocke()
    {
        const auto &a = base().achats();
        auto lecture = base().lireUn(Select(a).filtrer(a.col(&Achat::id).egal(m_id)));
        return *attendre(std::move(lecture));
    }
    // The id given when the purchase was recorded; the SQL reads, the request paths and the list's
    // row key are built from it.
    QString m_id;
};

TEST_F(FicheAchatServeur_, UneAnnulationConfirmeeFermeLaFicheSynchroniseEtLAchatEstAnnule)
{
    ouvrir(stocke());
    cliquer(QStringLiteral("annulerAchat"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 2; }));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Correction enregistrée."_qs; }));
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 0);
    EXPECT_EQ(serveur().requetes("POST", "achats/" + m_id.toStdString() + "/annulation").size(), 1u);
    // Read without waiting: the base must already hold the cancellation when the message appears.
    EXPECT_EQ(statut(), QStringLiteral("annule"));
    // The list shows it struck through.
    auto *vue = trouver<QListView>(QStringLiteral("listeAchats"));
    // Finds the purchase by its row key, whatever its position. A row not found counts as not
    // struck, so the wait goes on while the list refreshes.
    const auto barre = [&] {
        for (int i = 0; i < vue->model()->rowCount(); ++i) {
            const QModelIndex x = vue->model()->index(i, 0);
            if (x.data(DelegueAchat::RoleCle).toString() == u"achat_"_qs + m_id)
                return x.data(DelegueAchat::RoleAnnule).toBool();
        }
        return false;
    };
    EXPECT_TRUE(attendreQue(barre));
}

TEST_F(FicheAchatServeur_, UnSecondAppuiPendantUneAnnulationNeFaitRien)
{
    // The answer is held back until liberer is called, which keeps the correction busy for as long
    // as the checks need. The hold must be in place before the click.
    auto retenue = serveur().retenir("POST", "achats/" + m_id.toStdString() + "/annulation");
    auto *fiche = ouvrir(stocke());
    cliquer(QStringLiteral("annulerAchat"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 2; }));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    EXPECT_TRUE(fiche->correction()->occupe());
    // Both buttons are inert, and a call made anyway is dropped.
    EXPECT_FALSE(trouver(QStringLiteral("annulerAchat"))->isEnabled());
    EXPECT_FALSE(trouver(QStringLiteral("modifierAchat"))->isEnabled());
    // Direct calls get past the disabled buttons, so they test the guard inside the correction
    // itself.
    fiche->correction()->annuler();
    fiche->correction()->modifier();
    // Only the sheet is left: a second cancellation that was let through would have opened a
    // confirmation and made two.
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 1);
    retenue->liberer();
    ASSERT_TRUE(attendreQue([&] { return navigateur().toast()->texte() == u"Correction enregistrée."_qs; }));
    EXPECT_EQ(serveur().requetes("POST", "achats/" + m_id.toStdString() + "/annulation").size(), 1u);
    // No read of the purchase either, so the edit call was dropped and not just delayed until the
    // cancellation ended.
    EXPECT_TRUE(serveur().requetes("GET", "achats/" + m_id.toStdString()).empty());
}

TEST_F(FicheAchatServeur_, ModifierOuvreLAchatAvecLaCopieDuServeur)
{
    ouvrir(stocke());
    cliquer(QStringLiteral("modifierAchat"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 2; }));
    // The class is compared by its meta-object name, so the test needs no cast to that screen's
    // type.
    EXPECT_EQ(navigateur().pageCourante()->metaObject()->className(), QByteArray("EcranNouvelAchat"));
    EXPECT_EQ(navigateur().superpositionsOuvertes(), 0);
    EXPECT_EQ(serveur().requetes("GET", "achats/" + m_id.toStdString()).size(), 1u);
}

// The answer arrives when the sheet that asked for it is already closed, and it must not open the
// editor.
TEST_F(FicheAchatServeur_, UneFicheFermeePendantLaLectureNOuvreRien)
{
    auto retenue = serveur().retenir("GET", "achats/" + m_id.toStdString());
    ouvrir(stocke());
    cliquer(QStringLiteral("modifierAchat"));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    navigateur().fermerSuperpositions();
    retenue->liberer();
    // Waits until the read has really ended on the client side. Checking the depth earlier would
    // pass simply because the answer had not come yet.
    ASSERT_TRUE(attendreQue([&] { return transport().terminees("GET", m_id) == 1; }));
    EXPECT_EQ(navigateur().profondeur(), 1);
}

}
