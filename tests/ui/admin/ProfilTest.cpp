/*
 * Drives the profile page in a test window and checks what it shows, what it stores and what it
 * sends when the account is deleted or the session closed. Profil_ starts the local server, then
 * the session; its helpers open the page, click by object name and read the meta table. Scenarios
 * about local data call semer() before opening the page and count the rows at the end: three when
 * nothing was wiped, one after a deletion that emptied the device. Page, server and store answer
 * through the event loop, so steps wait with attendreQue before a check relies on them.
 */
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "ui/Toast.h"
#include "ui/ecrans/profil/DialogueSuppression.h"
#include "ui/ecrans/profil/EcranProfil.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"

#include <sqlite3.h>

namespace
{

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;
using Reponse = ServeurLocal::Reponse;

// Written as it stands under the meta key agences. The test that uses it expects a1 to be ticked
// at first, then picks a2.
const QString agencesDeux = QStringLiteral(R"([{"id":"a1","nom":"Centre"},{"id":"a2","nom":"Marché"}])");

// The profile page of the demo company's owner, against the local server.
class Profil_ : public TestEcran
{
protected:
    // The name handed to the session is the one the page must later show in nomEntreprise.
    Profil_()
    {
        avecServeurLocal();
        sessionOuverte({ { "nom", D::nom } });
    }

    // The agencies must be in the store before the page is shown, since the page reads them from
    // there. Both providers load asynchronously, so the helper returns once each has a value. The
    // wait uses EXPECT because ASSERT only works in a function returning void; after a timeout the
    // calling test therefore goes on.
    EcranProfil *ouvrir(const std::optional<QString> &agences = std::nullopt)
    {
        if (agences)
            attendre(base().ecrireMeta(QStringLiteral("agences"), *agences));
        auto *ecran = montrer<EcranProfil>();
        EXPECT_TRUE(attendreQue([&] {
            return fournisseurs().agencesProvider().valeur().has_value()
                && fournisseurs().agenceCouranteProvider().valeur().has_value();
        }));
        return ecran;
    }
    QRadioButton *radio(const QString &nom)
    {
        return trouver<QRadioButton>(nom);
    }
    // A check box or radio button is ticked by its box, at its left end, once it shows.
    void cocher(const QString &nom)
    {
        // A failed ASSERT leaves this helper only, not the test that called it. The click point
        // depends on the height alone: on a widget 30 pixels high it is (15, 15), however wide the
        // text makes it.
        ASSERT_TRUE(attendreQue([&] { return chercher(nom) && chercher(nom)->isVisible(); })) << nom.toStdString();
        QWidget *w = trouver(nom);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    }
    // Gives an empty string while the toast is hidden, so the text of a toast that has gone is not
    // mistaken for a current one.
    QString message()
    {
        return navigateur().toast()->isVisible() ? navigateur().toast()->texte() : QString();
    }
    // Deletes the account with this password, from the page's button to the dialog's confirmation.
    void supprimer(const QString &motDePasse)
    {
        cliquer(QStringLiteral("supprimerCompte"));
        ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerSuppression")) != nullptr; }));
        // The button starts disabled because the field is empty. The click below only has an
        // effect if typing has enabled it, so every caller also checks that. The helper does not
        // wait for the answer; callers do.
        EXPECT_FALSE(trouver(QStringLiteral("confirmerSuppression"))->isEnabled());
        taper(QStringLiteral("motDePasseSuppression"), motDePasse);
        cliquer(QStringLiteral("confirmerSuppression"));
    }
    // Reads the table itself rather than a provider. Sorting by key gives the rows a fixed order,
    // so that a test can compare them with a literal list.
    std::vector<std::vector<QString>> meta()
    {
        return brut(QStringLiteral("SELECT cle, valeur FROM meta ORDER BY cle"));
    }
    // Three rows that tell a wipe from no wipe: a deletion keeps sequence_vente:V1 and removes
    // droits and derniere_synchro. Opening the page must add no row, or the counts of 3 and 1 in
    // the tests would be off.
    void semer()
    {
        attendre(base().ecrireMeta(QStringLiteral("sequence_vente:V1"), QStringLiteral("17")));
        attendre(base().ecrireMeta(QStringLiteral("droits"), QStringLiteral(R"(["vendre"])")));
        attendre(base().ecrireMeta(QStringLiteral("derniere_synchro"), QStringLiteral("2026-03-05T10:00:00")));
    }
};

TEST_F(Profil_, SansPreferenceFrancaisEtSystemeSansRienEcrire)
{
    // Emptied after the fixture has opened the session, so the journal read at the end holds only
    // what opening the page caused.
    coffre().viderJournal();
    ouvrir();
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomUtilisateur"))->text(), QStringLiteral("Amina Diallo"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomEntreprise"))->text(), QString::fromUtf8(D::nom));
    EXPECT_TRUE(radio(QStringLiteral("langue_fr"))->isChecked());
    EXPECT_TRUE(radio(QStringLiteral("theme_systeme"))->isChecked());
    EXPECT_TRUE(trouver<QLabel>(QStringLiteral("version"))->text().startsWith(QStringLiteral("Version ")));
    // The journal entries are joined into one string, so a single search covers them all.
    EXPECT_FALSE(coffre().journal().join(u' ').contains(QStringLiteral("ecrire")));
}

// One preference: the radio button to click, the key it changes in the user's JSON and the value
// expected there. The button name also serves as the test's name suffix, so it may hold only
// letters, digits and underscores.
struct CasPreference {
    const char *bouton;
    const char *cle;
    const char *valeur;
};

class Preference : public Profil_, public ::testing::WithParamInterface<CasPreference>
{
};

TEST_P(Preference, EcriteDansLaCarteUtilisateurStockeePuisAppliquee)
{
    const CasPreference &cas = GetParam();
    ouvrir();
    // Read before the click, since the wait below compares with it. The change must raise the
    // counter by exactly one: from 3, only 4 ends the wait, and a counter already at 5 does not.
    const int compteur = fournisseurs().rafraichirProvider().valeur();
    cocher(QString::fromLatin1(cas.bouton));
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().rafraichirProvider().valeur() == compteur + 1; }));
    EXPECT_EQ(session().utilisateur()[cas.cle], cas.valeur);
    // Parses what was stored, not the copy in memory. Finding the name still there shows that the
    // whole user was written back, not just the changed key.
    const Json stockee = Json::parse(coffre().valeurs().value(QStringLiteral("utilisateur")).toStdString());
    EXPECT_EQ(stockee[cas.cle], cas.valeur);
    EXPECT_EQ(stockee["nom"], "Amina Diallo");
    // The button is looked up again at each try, so the check also holds if the refresh replaces
    // the page's widgets.
    EXPECT_TRUE(attendreQue([&] { return radio(QString::fromLatin1(cas.bouton))->isChecked(); }));
}

INSTANTIATE_TEST_SUITE_P(Profil,
    Preference,
    ::testing::Values(CasPreference{ "langue_sw", "langue", "sw" },
        CasPreference{ "langue_en", "langue", "en" },
        CasPreference{ "theme_sombre", "theme", "sombre" },
        CasPreference{ "theme_clair", "theme", "clair" }),
    [](const auto &info) { return std::string(info.param.bouton); });

TEST_F(Profil_, AvecDeuxAgencesLeChoixEstEcritAussitot)
{
    ouvrir(agencesDeux);
    EXPECT_TRUE(trouver(QStringLiteral("sectionAgence"))->isVisible());
    // chercher gives null until the button exists, and the && then stops before radio() is called.
    ASSERT_TRUE(attendreQue([&] {
        return chercher<QRadioButton>(QStringLiteral("agence_a1")) && radio(QStringLiteral("agence_a1"))->isChecked();
    }));
    cocher(QStringLiteral("agence_a2"));
    // There is no save button to press: the click alone must reach the table. While the key has no
    // row the query gives an empty list, which differs from the expected single row, so the wait
    // goes on.
    ASSERT_TRUE(attendreQue([&] {
        return brut(QStringLiteral("SELECT valeur FROM meta WHERE cle = 'agence_courante'"))
            == std::vector<std::vector<QString>>{ { QStringLiteral("a2") } };
    }));
    EXPECT_TRUE(attendreQue([&] { return radio(QStringLiteral("agence_a2"))->isChecked(); }));
}

TEST_F(Profil_, AvecUneAgenceOuAucunePasDeSection)
{
    ouvrir(QStringLiteral(R"([{"id":"a1","nom":"Centre"}])"));
    // The section's widget exists even with one agency; it is hidden, not left out.
    EXPECT_FALSE(trouver(QStringLiteral("sectionAgence"))->isVisible());
}

TEST_F(Profil_, SeDeconnecterApresConfirmationMeneALaConnexion)
{
    semer();
    ouvrir();
    // Both buttons lead to the same question. Cancelling must leave the session open each time.
    for (const char *bouton : { "changerEntreprise", "seDeconnecter" }) {
        SCOPED_TRACE(bouton);
        cliquer(QString::fromLatin1(bouton));
        ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmation")) != nullptr; }));
        EXPECT_EQ(trouver<QLabel>(QStringLiteral("message"))->text(),
            QStringLiteral("Se déconnecter de cet appareil ? Les opérations en attente restent sur le téléphone."));
        cliquer(QStringLiteral("annuler"));
        // The first dialog must be gone before the next round, or the search for confirmation
        // could find the old one.
        ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
        EXPECT_TRUE(session().estOuverte());
    }
    cliquer(QStringLiteral("seDeconnecter"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmation")) != nullptr; }));
    cliquer(QStringLiteral("confirmer"));
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().phaseProvider().phase() == Phase::connexion; }));
    EXPECT_FALSE(session().estOuverte());
    // The local data stay.
    EXPECT_EQ(meta().size(), 3U);
}

TEST_F(Profil_, SuppressionAccepteeVideLAppareilEtFermeLaSession)
{
    semer();
    ouvrir();
    supprimer(QString::fromLatin1(D::proprietaireMotDePasse));
    // The checks after this wait do not wait themselves, so the wipe, the closing of the session
    // and the toast must all be done once the phase is connexion.
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().phaseProvider().phase() == Phase::connexion; }));
    // Comparing the dumped text leaves no room for a further field in the body.
    EXPECT_EQ(serveur().derniere("POST", "moi/suppression")->json().dump(),
        Json({ { "mot_de_passe", D::proprietaireMotDePasse } }).dump());
    EXPECT_FALSE(session().estOuverte());
    EXPECT_EQ(
        meta(), (std::vector<std::vector<QString>>{ { QStringLiteral("sequence_vente:V1"), QStringLiteral("17") } }));
    EXPECT_EQ(message(), QStringLiteral("Votre compte a été supprimé."));
}

// The server deleted the account, but another program keeps the store locked through the three tries: the user
// reads that the account is gone and that this device still holds its data, and where; the login screen keeps it.
TEST_F(Profil_, SuppressionAccepteeMaisDonneesResteesLeDitEtDitOu)
{
    semer();
    ouvrir();
    sqlite3 *autre = nullptr;
    ASSERT_EQ(sqlite3_open(cheminBase().toUtf8().constData(), &autre), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The application
    // can still read the file, but its own writes find it busy until the rollback.
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    supprimer(QString::fromLatin1(D::proprietaireMotDePasse));
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().phaseProvider().phase() == Phase::connexion; }));
    const QString attendu = QStringLiteral("Votre compte a été supprimé, mais les données de cet appareil n'ont pas pu "
                                           "être effacées : elles sont toujours dans ")
        + QDir::toNativeSeparators(QFileInfo(cheminBase()).absoluteFilePath());
    EXPECT_EQ(message(), attendu);
    // The toast is passing, so the same sentence must also be held by the provider.
    EXPECT_EQ(fournisseurs().motifDeconnexionProvider().valeur(), attendu);
    EXPECT_FALSE(session().estOuverte());
    // Ends the transaction, which changed nothing, and frees the lock before the rows are counted.
    sqlite3_exec(autre, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    EXPECT_EQ(meta().size(), 3U);
}

TEST_F(Profil_, UnEspaceSuffitCommeMotDePasseEtPartTelQuel)
{
    ouvrir();
    // The refusal is scripted because only the request matters here. A single space has to enable
    // the confirm button, and it must not be trimmed on its way to the server.
    serveur().scripter("POST", "moi/suppression", Reponse::erreur(422, Json::parse(R"({"message":"Refusé."})")));
    supprimer(QStringLiteral(" "));
    ASSERT_TRUE(attendreQue([&] { return serveur().derniere("POST", "moi/suppression").has_value(); }));
    EXPECT_EQ(serveur().derniere("POST", "moi/suppression")->json()["mot_de_passe"], " ");
}

TEST_F(Profil_, SuppressionFinieApresLaFermetureDeLaPageVideEtFermeQuandMeme)
{
    semer();
    montrer<EcranProfil>();
    auto pousse = navigateur().pousser(new EcranProfil(fournisseurs()));
    // A QPointer turns null when its widget is deleted, which is how the test later proves that
    // the page is gone.
    QPointer<QWidget> page = navigateur().pageCourante();
    // Holds back the answer to the deletion: arrivee() tells that the request has reached the
    // server, liberer() lets the answer go.
    auto retenue = serveur().retenir("POST", "moi/suppression");
    // Two profile pages exist now, with the same object names, so the button is looked up inside
    // the pushed one.
    page->findChild<Bouton *>(QStringLiteral("supprimerCompte"))->click();
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerSuppression")) != nullptr; }));
    taper(QStringLiteral("motDePasseSuppression"), QString::fromLatin1(D::proprietaireMotDePasse));
    cliquer(QStringLiteral("confirmerSuppression"));
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    navigateur().retour();
    // A popped page goes when deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without this the test could pass with the page still alive to handle the answer.
    ASSERT_TRUE(page.isNull());
    retenue->liberer();
    ASSERT_TRUE(attendreQue([&] { return fournisseurs().phaseProvider().phase() == Phase::connexion; }));
    EXPECT_FALSE(session().estOuverte());
    EXPECT_EQ(meta().size(), 1U);
}

// One refused deletion: the test's name suffix, the server's answer, the password typed and the
// toast expected.
struct CasRefusSuppression {
    const char *nom;
    std::optional<Reponse> reponse; // none: the local server's own answer
    const char *motDePasse;
    QString message;
};

class RefusSuppression : public Profil_, public ::testing::WithParamInterface<CasRefusSuppression>
{
};

TEST_P(RefusSuppression, LeMessageSeulEtRienNeChange)
{
    const CasRefusSuppression &cas = GetParam();
    semer();
    ouvrir();
    if (cas.reponse)
        serveur().scripter("POST", "moi/suppression", *cas.reponse);
    supprimer(QString::fromLatin1(cas.motDePasse));
    // The toast text is empty until the refusal has been handled, so waiting for the exact
    // sentence also waits for the answer. The unchanged session, phase and rows are checked only
    // after that.
    ASSERT_TRUE(attendreQue([&] { return message() == cas.message; })) << message().toStdString();
    EXPECT_TRUE(session().estOuverte());
    EXPECT_EQ(fournisseurs().phaseProvider().phase(), Phase::pret);
    EXPECT_EQ(meta().size(), 3U);
}

// Only an error under the exact key mot_de_passe replaces the general message. With the key
// mot_de_passe.0 the toast reads "Refusé.", not the "x" given for the field. A cut connection has
// a sentence of its own.
INSTANTIATE_TEST_SUITE_P(Profil,
    RefusSuppression,
    ::testing::Values(CasRefusSuppression{ "mauvaisMotDePasseLeMessageDuChamp",
                          std::nullopt,
                          "pas-le-bon",
                          QStringLiteral("Mot de passe incorrect.") },
        CasRefusSuppression{ "identifiantsRefusesLeMessageGeneral",
            Reponse::erreur(
                422, Json::parse(R"({"message":"Identifiants invalides.","errors":{"identifiant":["x"]}})")),
            "patron123",
            QStringLiteral("Identifiants invalides.") },
        CasRefusSuppression{ "autreChampLeMessageGeneral",
            Reponse::erreur(422, Json::parse(R"({"message":"Refusé.","errors":{"mot_de_passe.0":["x"]}})")),
            "patron123",
            QStringLiteral("Refusé.") },
        CasRefusSuppression{ "horsLigne",
            Reponse::coupure(2),
            "patron123",
            QStringLiteral("Une connexion Internet est nécessaire pour supprimer le compte.") }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasDialogueSuppression {
    const char *langue;
    int largeur;
    const char *titre;
};

class DialogueSuppressionDessine : public Profil_, public ::testing::WithParamInterface<CasDialogueSuppression>
{
};

// In each language, on a phone and on a laptop: the dialog shows its title and its warning, its password field
// whole and its two buttons unabridged, inside the window. With ZENDARO_CAPTURES set to a folder, the window is
// written there as PNG files.
TEST_P(DialogueSuppressionDessine, TitreTexteChampEtBoutonsEntiers)
{
    const CasDialogueSuppression &cas = GetParam();
    // Gives 380 x 800 for the phone and 1366 x 768 for the laptop.
    racine().resize(cas.largeur, cas.largeur < 600 ? 800 : 768);
    // Set before the page is opened, so that page and dialog are built in this language.
    portee().definirLangue(QString::fromLatin1(cas.langue));
    ouvrir();
    cliquer(QStringLiteral("supprimerCompte"));
    ASSERT_TRUE(attendreQue([&] { return chercher<DialogueSuppression>(QStringLiteral("dialogueSuppression")); }));
    auto *dialogue = trouver<DialogueSuppression>(QStringLiteral("dialogueSuppression"));
    auto *titre = dialogue->findChild<QLabel *>(QStringLiteral("titre"));
    auto *texte = dialogue->findChild<QLabel *>(QStringLiteral("message"));
    ASSERT_TRUE(titre && texte);
    const QList<QWidget *> boutons{ dialogue->boutons()->annuler(), dialogue->boutons()->action() };
    // Tried again until it holds, since the layout settles over several passes of the event loop.
    const auto entier = [&] {
        if (!titre->isVisible() || !texte->isVisible() || !dialogue->champ()->isVisible())
            return false;
        // A layout of wrapped texts is squeezed when it has less height than its width needs.
        if (dialogue->height() < dialogue->heightForWidth(dialogue->width()))
            return false;
        // The dialog's corner is converted to the window's coordinates before comparing. In a
        // window 380 wide, a dialog 340 wide fits at x = 20, ending at 359, but not at x = 60,
        // where it would end at 399.
        const QRect fenetre = racine().rect();
        const QRect zone(dialogue->mapTo(&racine(), QPoint(0, 0)), dialogue->size());
        return fenetre.contains(zone) && std::all_of(boutons.cbegin(), boutons.cend(), [](QWidget *b) {
            return b->width() >= b->sizeHint().width();
        });
    };
    EXPECT_TRUE(attendreQue(entier));
    EXPECT_EQ(titre->text(), QString::fromUtf8(cas.titre));
    // The digits are the same in the three languages, so one check serves them all.
    EXPECT_TRUE(texte->text().contains(u"30"));
    EXPECT_GE(dialogue->champ()->height(), dialogue->champ()->minimumSizeHint().height());

    Geometrie::enregistrerSiDemande(
        racine(), QStringLiteral("suppression_%1_%2").arg(QLatin1String(cas.langue)).arg(cas.largeur));
}

// The language alone would give the same name twice, so the width is added, as in fr_380.
INSTANTIATE_TEST_SUITE_P(Profil,
    DialogueSuppressionDessine,
    ::testing::Values(CasDialogueSuppression{ "fr", 380, "Supprimer votre compte ?" },
        CasDialogueSuppression{ "fr", 1366, "Supprimer votre compte ?" },
        CasDialogueSuppression{ "en", 380, "Delete your account?" },
        CasDialogueSuppression{ "en", 1366, "Delete your account?" },
        CasDialogueSuppression{ "sw", 380, "Futa akaunti yako?" },
        CasDialogueSuppression{ "sw", 1366, "Futa akaunti yako?" }),
    [](const auto &info) { return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur); });

// The system minimising the window hides the dialog and shows it again (spontaneous events): the password typed so
// far and the enabled button stay. Closing the dialog empties the field.
TEST_F(Profil_, UneMiseEnIconeGardeLeMotDePasseTape)
{
    ouvrir();
    cliquer(QStringLiteral("supprimerCompte"));
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerSuppression")) != nullptr; }));
    taper(QStringLiteral("motDePasseSuppression"), QStringLiteral("secret"));
    auto *dialogue = trouver<DialogueSuppression>(QStringLiteral("dialogueSuppression"));
    // Closing the dialog may delete the editor, hence the QPointer: the last check accepts a
    // deleted editor or an empty one.
    QPointer<QLineEdit> editeur = dialogue->champ()->editeur();

    // An event built in code is not spontaneous, and the flag has no public setter, so Qt Test's
    // helper class sets it. notify() delivers the event at once, and the dialog itself is never
    // really hidden.
    QHideEvent cache;
    QSpontaneKeyEvent::setSpontaneous(&cache);
    qApp->notify(dialogue, &cache);
    QShowEvent montre;
    QSpontaneKeyEvent::setSpontaneous(&montre);
    qApp->notify(dialogue, &montre);
    EXPECT_EQ(editeur->text(), QStringLiteral("secret"));
    EXPECT_TRUE(trouver(QStringLiteral("confirmerSuppression"))->isEnabled());

    cliquer(QStringLiteral("annuler"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    EXPECT_TRUE(editeur.isNull() || editeur->text().isEmpty());
}

}
