/*
 * Drives the users screen and its form: listing, adding, editing and removing users, online and
 * offline. Utilisateurs_ starts the local server and the session; ouvrir() shows the screen and
 * waits for its first load, and the other helpers fill the form and click. A test that needs an
 * unusual answer scripts it before the step that sends the request, then reads the recorded
 * request, the toast or the cards. After a successful change the list is loaded again, so sizes
 * are counted from the demo company's three users: four after an addition, two after a removal.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/Toast.h"
#include "ui/ecrans/utilisateurs/EcranUtilisateurs.h"
#include "ui/ecrans/utilisateurs/FormulaireUtilisateur.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;
using Reponse = ServeurLocal::Reponse;

// The server's paths take the raw constants; these QString copies are for object names such as
// utilisateur_ or modifier_ followed by the id.
const QString proprietaire = QString::fromLatin1(D::proprietaireId);
const QString gerant = QString::fromLatin1(D::gerantId);
const QString caissier = QString::fromLatin1(D::caissierId);

// The users screen of the demo company's owner, against the local server.
class Utilisateurs_ : public TestEcran
{
protected:
    Utilisateurs_()
    {
        avecServeurLocal();
        sessionOuverte();
    }

    // Waits for the load to end, not to succeed: a test that scripts a failed first load comes
    // through here too and then finds no list. The device must also count as connected, since the
    // add, edit and remove buttons depend on it.
    EcranUtilisateurs *ouvrir()
    {
        auto *ecran = montrer<EcranUtilisateurs>();
        EXPECT_TRUE(attendreQue([&] { return !ecran->chargement() && fournisseurs().connecteProvider().valeur(); }));
        return ecran;
    }
    // The label holds two lines: e-mail and phone joined by " · ", then the agencies. It is looked
    // up inside the user's card because each card has a label of that name.
    QString details(const QString &id)
    {
        return trouver(QStringLiteral("utilisateur_") + id)->findChild<QLabel *>(QStringLiteral("details"))->text();
    }
    // A check box or radio button is ticked by its box, at its left end, once it shows.
    void cocher(const QString &nom)
    {
        // A click toggles a check box, so calling this for an agency that is already ticked takes
        // it away.
        ASSERT_TRUE(attendreQue([&] { return chercher(nom) && chercher(nom)->isVisible(); })) << nom.toStdString();
        QWidget *w = trouver(nom);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    }
    // Rows rebuilt by a load show when the event loop next runs.
    void cliquerVisible(const QString &nom)
    {
        ASSERT_TRUE(attendreQue([&] { return chercher(nom) && chercher(nom)->isVisible(); })) << nom.toStdString();
        cliquer(nom);
    }
    // Empty while no toast shows, so waiting for a sentence ends only once it is on screen.
    QString message()
    {
        return navigateur().toast()->isVisible() ? navigateur().toast()->texte() : QString();
    }
    // Looked up afresh at each call and null while no form is open, so callers test it before
    // using it.
    FormulaireUtilisateur *formulaire()
    {
        return chercher<FormulaireUtilisateur>(QStringLiteral("formulaireUtilisateur"));
    }
    // Opens the form for a new user and fills it.
    void remplirNouveau(const QString &nom, const QString &email, const QString &telephone, const QString &motDePasse)
    {
        cliquer(QStringLiteral("ajouterUtilisateur"));
        ASSERT_TRUE(attendreQue([&] { return formulaire() && formulaire()->isVisible(); }));
        taper(QStringLiteral("nomUtilisateur"), nom);
        taper(QStringLiteral("emailUtilisateur"), email);
        taper(QStringLiteral("telephoneUtilisateur"), telephone);
        taper(QStringLiteral("motDePasseUtilisateur"), motDePasse);
        // The role is chosen by its data, not by its label. setCurrentIndex does not emit
        // activated, which Qt keeps for a choice made by the user, so the signal is emitted by
        // hand. No agency is ticked here; tests that need one call cocher() afterwards.
        auto *role = trouver<QComboBox>(QStringLiteral("roleUtilisateur"));
        role->setCurrentIndex(role->findData(QStringLiteral("caissier")));
        Q_EMIT role->activated(role->currentIndex());
    }
    // Only clicks. The caller waits for the toast, the request or the end of saving, whichever its
    // checks need.
    void enregistrer()
    {
        cliquer(QStringLiteral("enregistrerUtilisateur"));
    }
};

TEST_F(Utilisateurs_, ListeLesUtilisateursAvecLeursRolesEtAgences)
{
    ouvrir();
    EXPECT_TRUE(trouver(QStringLiteral("ajouterUtilisateur"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("internetNecessaire"))->isVisible());
    // The manager has no phone in the list, so no separator follows the e-mail.
    EXPECT_EQ(details(gerant), QStringLiteral("gerant@demo.example\nToutes les agences"));
    EXPECT_EQ(details(caissier), QStringLiteral("caisse@demo.example · 0990000003\nAgence Centre"));
    auto *carteCaissier = trouver(QStringLiteral("utilisateur_") + caissier);
    // The avatar carries its initials as a property: Carine Caisse gives CC.
    EXPECT_EQ(carteCaissier->findChild<QLabel *>(QStringLiteral("avatar"))->property("initiales").toString(),
        QStringLiteral("CC"));
    EXPECT_NE(carteCaissier->findChild<QToolButton *>(QStringLiteral("modifier_") + caissier), nullptr);
    EXPECT_NE(carteCaissier->findChild<QToolButton *>(QStringLiteral("retirer_") + caissier), nullptr);
}

TEST_F(Utilisateurs_, LeDernierProprietaireNAPasDeBoutons)
{
    ouvrir();
    auto *carte = trouver(QStringLiteral("utilisateur_") + proprietaire);
    EXPECT_TRUE(details(proprietaire).endsWith(QStringLiteral("\nDernier propriétaire : ni modifiable ni retirable.")));
    // Counts tool buttons of every name, hidden ones included, so hiding the edit and remove
    // buttons would not be enough.
    EXPECT_EQ(carte->findChildren<QToolButton *>().size(), 0);
    EXPECT_NE(carte->findChild<QWidget *>(QStringLiteral("vous")), nullptr);
}

TEST_F(Utilisateurs_, HorsLigneNiAjoutNiBoutonsEtLaListeReste)
{
    ouvrir();
    // Connectivity drops after the list has loaded. The cards must stay and lose their buttons by
    // the time the notice shows, since those checks do not wait.
    connectivite().signaler(false);
    ASSERT_TRUE(attendreQue([&] { return trouver(QStringLiteral("internetNecessaire"))->isVisible(); }));
    EXPECT_FALSE(trouver(QStringLiteral("ajouterUtilisateur"))->isVisible());
    EXPECT_EQ(trouver(QStringLiteral("utilisateur_") + caissier)->findChildren<QToolButton *>().size(), 0);
}

TEST_F(Utilisateurs_, ReponsesInhabituellesLuesSansEchec)
{
    // Ids as numbers, an agency the company lacks, an empty agency list, no "modifiable".
    serveur().scripter("GET",
        "utilisateurs",
        reponseJson(200,
            Json::parse(R"({"utilisateurs":[{"id":42,"nom":"  Jean   Paul  Kabila ","email":"","identifiant":"0811"},)"
                        R"({"id":"u2","nom":"Zed","agences":["a1","zz"]},{"id":"u3","nom":"","agences":[]}],)"
                        R"("agences":[{"id":"a1","nom":"Centre"}]})")));
    // The answer is scripted before the screen opens, because the first load is the one that must
    // receive it.
    ouvrir();
    // The numeric id 42 becomes the text used in the object names. With an empty e-mail the line
    // still starts with the separator. Having no agencies key at all means every agency.
    EXPECT_EQ(details(QStringLiteral("42")), QStringLiteral(" · 0811\nToutes les agences"));
    // Extra spaces are skipped and only the first two words count: "  Jean   Paul  Kabila " gives
    // JP, not JPK.
    EXPECT_EQ(trouver(QStringLiteral("utilisateur_42"))
                  ->findChild<QLabel *>(QStringLiteral("avatar"))
                  ->property("initiales")
                  .toString(),
        QStringLiteral("JP"));
    // a1 is named from the answer's own agency list; zz is not in it and shows as a dash.
    EXPECT_EQ(details(QStringLiteral("u2")), QStringLiteral("\nCentre, —"));
    // An empty agency list leaves the second line empty, unlike a missing one, which reads "Toutes
    // les agences".
    EXPECT_EQ(details(QStringLiteral("u3")), QStringLiteral("\n"));
    // A user without the modifiable key can still be edited.
    EXPECT_NE(chercher(QStringLiteral("modifier_42")), nullptr);
}

TEST_F(Utilisateurs_, SansListeAucunUtilisateur)
{
    // A successful answer without the utilisateurs key counts as an empty list, not as an error.
    serveur().scripter("GET", "utilisateurs", reponseJson(200, Json::object()));
    ouvrir();
    EXPECT_TRUE(trouver(QStringLiteral("aucunUtilisateur"))->isVisible());
}

TEST_F(Utilisateurs_, UnChargementEchoueGardeLaListeEtMontreLaCarteDErreur)
{
    auto *ecran = ouvrir();
    serveur().scripter("GET", "utilisateurs", Reponse::erreur(500, { { "message", "Panne." } }));
    cliquer(QStringLiteral("actualiser"));
    ASSERT_TRUE(attendreQue([&] { return !ecran->chargement(); }));
    EXPECT_TRUE(trouver(QStringLiteral("carteErreur"))->isVisible());
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("messageErreur"))->text(), QStringLiteral("Panne."));
    // The failed reload must not empty the list that was already there. The retry below then has
    // to get the server's normal answer for the error card to go.
    EXPECT_EQ(ecran->utilisateurs()->size(), 3);
    cliquer(QStringLiteral("reessayer"));
    ASSERT_TRUE(attendreQue([&] { return !trouver(QStringLiteral("carteErreur"))->isVisible(); }));
}

TEST_F(Utilisateurs_, UnPremierChargementHorsLigneDitSaPhrase)
{
    serveur().scripter("GET", "utilisateurs", Reponse::coupure(2));
    auto *ecran = ouvrir();
    // No value at all, which differs from an empty list: nothing has been loaded yet. The add
    // button stays hidden too, although ouvrir() has seen the device connected.
    EXPECT_FALSE(ecran->utilisateurs().has_value());
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("messageErreur"))->text(),
        QStringLiteral("Pas de connexion au serveur. Vérifiez internet."));
    EXPECT_FALSE(trouver(QStringLiteral("ajouterUtilisateur"))->isVisible());
}

TEST_F(Utilisateurs_, UnNouvelUtilisateurEnvoieSonCorpsDansLOrdre)
{
    auto *ecran = ouvrir();
    // The spaces and marks are there on purpose. Name and e-mail are trimmed; the phone loses its
    // spaces, dot and hyphen but keeps the plus, so " +243 81.234-5678 " becomes "+243812345678";
    // the password is sent untouched.
    remplirNouveau(QStringLiteral("  Awa Diop "),
        QStringLiteral(" awa@demo.example "),
        QStringLiteral(" +243 81.234-5678 "),
        QStringLiteral(" secret 9 "));
    // Ticked in the reverse of their numbering, to show that the ids are sent in the order of the
    // ticks.
    cocher(QStringLiteral("agence_") + QString::fromLatin1(D::agence2));
    cocher(QStringLiteral("agence_") + QString::fromLatin1(D::agence1));
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Utilisateur ajouté."); }));
    const auto requete = serveur().derniere("POST", "utilisateurs");
    ASSERT_TRUE(requete);
    // The JSON type keeps keys in insertion order, so comparing the dumps checks the order of the
    // fields as well as their values.
    EXPECT_EQ(requete->json().dump(),
        Json({ { "nom", "Awa Diop" },
                 { "email", "awa@demo.example" },
                 { "identifiant", "+243812345678" },
                 { "mot_de_passe", " secret 9 " },
                 { "role_id", "caissier" },
                 { "agences", { D::agence2, D::agence1 } } })
            .dump());
    ASSERT_TRUE(attendreQue([&] { return ecran->utilisateurs() && ecran->utilisateurs()->size() == 4; }));
}

// The system minimising the window while the form is open (a spontaneous hide, then show) leaves the password
// typed so far: it is what the form sends.
TEST_F(Utilisateurs_, UneMiseEnIconePendantLaSaisieGardeLeMotDePasse)
{
    ouvrir();
    remplirNouveau(
        QStringLiteral("Awa Diop"), QStringLiteral("awa@demo.example"), QString(), QStringLiteral("secret 9"));
    cocher(QStringLiteral("agence_") + QString::fromLatin1(D::agence1));
    QHideEvent cache;
    QSpontaneKeyEvent::setSpontaneous(&cache);
    // Only the form's handlers for hide and show run; the widget stays on screen, so the save
    // button can still be clicked.
    qApp->notify(formulaire(), &cache);
    QShowEvent montre;
    QSpontaneKeyEvent::setSpontaneous(&montre);
    qApp->notify(formulaire(), &montre);
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Utilisateur ajouté."); }));
    const auto requete = serveur().derniere("POST", "utilisateurs");
    ASSERT_TRUE(requete);
    // The password is checked in the request rather than in the field, since what is sent is what
    // counts.
    EXPECT_EQ(requete->json()["mot_de_passe"], "secret 9");
}

TEST_F(Utilisateurs_, TelephoneEtMotDePasseVidesPartentNuls)
{
    serveur().scripter("POST", "utilisateurs", reponseJson(201, Json::object()));
    ouvrir();
    // A phone made only of spaces and an empty password are both sent as null, while having no
    // agency ticked is sent as an empty array.
    remplirNouveau(QStringLiteral("Awa"), QStringLiteral("awa@demo.example"), QStringLiteral("  "), QString());
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return serveur().derniere("POST", "utilisateurs").has_value(); }));
    const Json corps = serveur().derniere("POST", "utilisateurs")->json();
    EXPECT_TRUE(corps["identifiant"].is_null());
    EXPECT_TRUE(corps["mot_de_passe"].is_null());
    EXPECT_EQ(corps["agences"], Json::array());
}

TEST_F(Utilisateurs_, SansRoleNiNomRienNePart)
{
    ouvrir();
    cliquer(QStringLiteral("ajouterUtilisateur"));
    ASSERT_TRUE(attendreQue([&] { return formulaire() != nullptr; }));
    taper(QStringLiteral("nomUtilisateur"), QStringLiteral("Awa"));
    taper(QStringLiteral("emailUtilisateur"), QStringLiteral("awa@demo.example"));
    enregistrer();
    // The message is expected right after the click, without a wait: the form refuses before
    // anything is sent. Only the role is lacking here.
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("messageGeneral"))->text(),
        QStringLiteral("Remplissez le nom, l’e-mail et le rôle."));
    EXPECT_FALSE(serveur().derniere("POST", "utilisateurs").has_value());
}

TEST_F(Utilisateurs_, ModifierEnvoieLeRoleEtLesAgencesSeulement)
{
    ouvrir();
    cliquerVisible(QStringLiteral("modifier_") + caissier);
    ASSERT_TRUE(attendreQue([&] { return formulaire() && formulaire()->isVisible(); }));
    // When editing, the name field is hidden, and the body sent holds only the role and the
    // agencies.
    EXPECT_FALSE(champ(QStringLiteral("nomUtilisateur"))->isVisible());
    EXPECT_TRUE(trouver<QCheckBox>(QStringLiteral("agence_") + QString::fromLatin1(D::agence1))->isChecked());
    cocher(QStringLiteral("agence_") + QString::fromLatin1(D::agence2));
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Utilisateur modifié."); }));
    const auto requete = serveur().derniere("PUT", std::string("utilisateurs/") + D::caissierId);
    ASSERT_TRUE(requete);
    // The agency the user already had comes first, the newly ticked one after it.
    EXPECT_EQ(
        requete->json().dump(), Json({ { "role_id", "caissier" }, { "agences", { D::agence1, D::agence2 } } }).dump());
    // The card is found again at each try, because the reload after saving rebuilds the rows.
    EXPECT_TRUE(attendreQue([&] { return details(caissier).endsWith(QStringLiteral("Agence Centre, Agence Marché")); }))
        << details(caissier).toStdString();
}

TEST_F(Utilisateurs_, UneAgenceNonOfferteResteDansLeCorps)
{
    // The user belongs to zz, which the company's list does not offer, so the form has no box for
    // it. It must still be sent, or saving any other change would take that agency away unnoticed.
    serveur().scripter("GET",
        "utilisateurs",
        reponseJson(200,
            Json::parse(
                R"({"utilisateurs":[{"id":"u2","nom":"Zed","role":{"id":"r1","nom":"Vendeur"},"agences":["zz"]}],)"
                R"("roles":[{"id":"r1","nom":"Vendeur"}],"agences":[{"id":"a1","nom":"Centre"}]})")));
    // u2 comes from the scripted list, so its update gets a scripted answer as well.
    serveur().scripter("PUT", "utilisateurs/u2", reponseJson(200, Json::object()));
    ouvrir();
    cliquerVisible(QStringLiteral("modifier_u2"));
    ASSERT_TRUE(attendreQue([&] { return formulaire() && formulaire()->isVisible(); }));
    cocher(QStringLiteral("agence_a1"));
    enregistrer();
    ASSERT_TRUE(attendreQue([&] { return serveur().derniere("PUT", "utilisateurs/u2").has_value(); }));
    EXPECT_EQ(serveur().derniere("PUT", "utilisateurs/u2")->json().dump(), R"({"role_id":"r1","agences":["zz","a1"]})");
}

// One refused addition: the test's name suffix, the server's answer, the widget that must carry
// the message, its text, and whether the general message shows.
struct CasRefus {
    const char *nom;
    Reponse reponse;
    const char *objet; // where the message shows, by object name: a field or a label of the form
    QString texte;
    bool messageGeneral;
};

class RefusDuFormulaire : public Utilisateurs_, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(RefusDuFormulaire, LeMessageSePlaceSousSonChamp)
{
    const CasRefus &cas = GetParam();
    serveur().scripter("POST", "utilisateurs", cas.reponse);
    ouvrir();
    remplirNouveau(QStringLiteral("Awa"),
        QStringLiteral("awa@demo.example"),
        QStringLiteral("0811"),
        QStringLiteral("motdepasse"));
    enregistrer();
    // Two waits are needed. The request's arrival shows that saving has begun; only when
    // enregistrement() turns false has the refusal been handled and the message placed.
    ASSERT_TRUE(attendreQue([&] { return serveur().derniere("POST", "utilisateurs").has_value(); }));
    ASSERT_TRUE(attendreQue([&] { return !formulaire()->enregistrement(); }));
    QWidget *cible = trouver(QString::fromLatin1(cas.objet));
    // A text field keeps its error as an optional value, read as empty when there is none; the
    // other targets are plain labels.
    if (auto *champTexte = qobject_cast<ChampTexte *>(cible))
        EXPECT_EQ(champTexte->erreur().value_or(QString()), cas.texte);
    else
        EXPECT_EQ(qobject_cast<QLabel *>(cible)->text(), cas.texte);
    EXPECT_EQ(trouver(QStringLiteral("messageGeneral"))->isVisible(), cas.messageGeneral);
    // The form stays open with its inputs.
    EXPECT_EQ(champ(QStringLiteral("nomUtilisateur"))->text(), QStringLiteral("Awa"));
}

// In the cases with a field error the general text is "x", which must not show. An indexed key
// goes to its field: agences.0 under the agencies, identifiant.0 under the phone. The bare key
// identifiant is the exception: the general message shows instead of "Pris.".
INSTANTIATE_TEST_SUITE_P(Utilisateurs,
    RefusDuFormulaire,
    ::testing::Values(
        CasRefus{ "email",
            Reponse::erreur(422, Json::parse(R"({"message":"x","errors":{"email":["Déjà dans l'équipe."]}})")),
            "champ_emailUtilisateur",
            QStringLiteral("Déjà dans l'équipe."),
            false },
        CasRefus{ "agenceIndexee",
            Reponse::erreur(422, Json::parse(R"({"message":"x","errors":{"agences.0":["Agence inconnue."]}})")),
            "erreurAgences",
            QStringLiteral("Agence inconnue."),
            false },
        CasRefus{ "role",
            Reponse::erreur(422, Json::parse(R"({"message":"x","errors":{"role_id":["Rôle invalide."]}})")),
            "erreurRole",
            QStringLiteral("Rôle invalide."),
            false },
        CasRefus{ "identifiantIndexeSousLeTelephone",
            Reponse::erreur(422, Json::parse(R"({"message":"x","errors":{"identifiant.0":["Numéro pris."]}})")),
            "champ_telephoneUtilisateur",
            QStringLiteral("Numéro pris."),
            false },
        CasRefus{ "identifiantSeulEnMessageGeneral",
            Reponse::erreur(
                422, Json::parse(R"({"message":"Numéro déjà utilisé.","errors":{"identifiant":["Pris."]}})")),
            "messageGeneral",
            QStringLiteral("Numéro déjà utilisé."),
            true },
        CasRefus{ "sansChamps",
            Reponse::erreur(403, Json::parse(R"({"message":"Action non autorisée."})")),
            "messageGeneral",
            QStringLiteral("Action non autorisée."),
            true },
        CasRefus{ "horsLigne",
            Reponse::coupure(2),
            "messageGeneral",
            QStringLiteral("Pas de connexion au serveur. Vérifiez internet."),
            true }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(ErreurDeChamp, CleExactePuisPremierePrefixeeParUnPoint)
{
    // agences.1 stands before agences.0, so the result "b" shows that the first match in the list
    // wins, not the lowest index. agencesX has no point after the name and must not match.
    const FormulaireUtilisateur::Erreurs erreurs{ { QStringLiteral("agences.1"), QStringLiteral("b") },
        { QStringLiteral("agencesX"), QStringLiteral("c") },
        { QStringLiteral("agences.0"), QStringLiteral("a") },
        { QStringLiteral("nom"), QStringLiteral("n") } };
    EXPECT_EQ(FormulaireUtilisateur::erreurChamp(erreurs, QStringLiteral("agences")), QStringLiteral("b"));
    EXPECT_EQ(FormulaireUtilisateur::erreurChamp(erreurs, QStringLiteral("nom")), QStringLiteral("n"));
    EXPECT_EQ(FormulaireUtilisateur::erreurChamp(erreurs, QStringLiteral("email")), std::nullopt);
    // The exact key comes second here and still wins over the prefixed one before it.
    const FormulaireUtilisateur::Erreurs exacte{ { QStringLiteral("agences.0"), QStringLiteral("a") },
        { QStringLiteral("agences"), QStringLiteral("tout") } };
    EXPECT_EQ(FormulaireUtilisateur::erreurChamp(exacte, QStringLiteral("agences")), QStringLiteral("tout"));
}

TEST_F(Utilisateurs_, RetirerApresConfirmationPuisRecharger)
{
    auto *ecran = ouvrir();
    cliquerVisible(QStringLiteral("retirer_") + caissier);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerRetrait")) != nullptr; }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("message"))->text(),
        QStringLiteral("Carine Caisse n’aura plus accès à cette entreprise. Son compte n’est pas supprimé."));
    cliquer(QStringLiteral("confirmerRetrait"));
    ASSERT_TRUE(attendreQue([&] { return message() == QStringLiteral("Utilisateur retiré."); }));
    // The toast can show before the list has been loaded again, so the new size needs a wait of
    // its own.
    ASSERT_TRUE(attendreQue([&] { return ecran->utilisateurs()->size() == 2; }));
    EXPECT_EQ(chercher(QStringLiteral("utilisateur_") + caissier), nullptr);
}

TEST_F(Utilisateurs_, AnnulerLeRetraitNEnvoieRien)
{
    ouvrir();
    cliquerVisible(QStringLiteral("retirer_") + caissier);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerRetrait")) != nullptr; }));
    cliquer(QStringLiteral("annuler"));
    // Once no overlay is left the cancellation has been dealt with, and an empty record then means
    // that no removal was sent.
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    EXPECT_TRUE(serveur().requetes("DELETE", std::string("utilisateurs/") + D::caissierId).empty());
}

TEST_F(Utilisateurs_, UnRetraitHorsLigneGardeLaListe)
{
    auto *ecran = ouvrir();
    serveur().scripter("DELETE", std::string("utilisateurs/") + D::caissierId, Reponse::coupure(2));
    // Forgets the load made by ouvrir(). Any GET found at the end would then be a reload after the
    // failed removal, which must not happen.
    serveur().effacerRequetes();
    cliquerVisible(QStringLiteral("retirer_") + caissier);
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerRetrait")) != nullptr; }));
    cliquer(QStringLiteral("confirmerRetrait"));
    ASSERT_TRUE(
        attendreQue([&] { return message() == QStringLiteral("Pas de connexion au serveur. Vérifiez internet."); }));
    EXPECT_EQ(ecran->utilisateurs()->size(), 3);
    EXPECT_TRUE(serveur().requetes("GET", "utilisateurs").empty());
}

TEST_F(Utilisateurs_, UnRetraitFiniApresLaFermetureDeLEcranSeDitEncore)
{
    // The screen is a pushed page this time, so that it can be closed while the server holds the removal.
    montrer<EcranUtilisateurs>();
    auto pousse = navigateur().pousser(new EcranUtilisateurs(fournisseurs()));
    // Becomes null when the screen is deleted, which the test checks before it lets the answer go.
    QPointer<EcranUtilisateurs> ecran = qobject_cast<EcranUtilisateurs *>(navigateur().pageCourante());
    ASSERT_TRUE(attendreQue([&] { return ecran && ecran->utilisateurs().has_value(); }));
    auto retenue = serveur().retenir("DELETE", std::string("utilisateurs/") + D::caissierId);
    // The screen below has a button of the same name, so the search stays inside the pushed one.
    ecran->findChild<QToolButton *>(QStringLiteral("retirer_") + caissier)->click();
    ASSERT_TRUE(attendreQue([&] { return chercher(QStringLiteral("confirmerRetrait")) != nullptr; }));
    cliquer(QStringLiteral("confirmerRetrait"));
    // The request must have reached the server before the screen is closed, or the test would not
    // cover a removal under way.
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }));
    navigateur().retour();
    // A popped page goes when deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ecran.isNull());
    serveur().effacerRequetes();
    retenue->liberer();
    // The toast belongs to the navigator, not to the screen, so it can still show once the screen
    // is gone.
    EXPECT_TRUE(attendreQue([&] { return message() == QStringLiteral("Utilisateur retiré."); }));
}

}
