/*
 * Drives the company registration page from the login screen to the confirmation and back,
 * checking both the request the local server received and what the page shows. The fixture starts
 * the application, opens the page with a click and waits for the form, which appears once the
 * server has given its options. Widget lookups go through the navigator's current page, so the
 * same helpers reach the login screen as soon as registration closes. Stored keys and scripted
 * option failures must be in place before the page opens, while answers to the submission can be
 * scripted afterwards.
 */
#include <QComboBox>
#include <QPushButton>

#include "EnvironnementAcces.h"
#include "ui/ecrans/acces/EcranConnexion.h"
#include "ui/ecrans/acces/EcranInscription.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

using Json = nlohmann::ordered_json;

class Inscription : public EnvironnementAcces
{
protected:
    void ouvrir()
    {
        demarrer(Phase::connexion);
        cliquer(trouver(QStringLiteral("ouvrirInscription")));
        // The page must be on top as soon as the click returns, while its form may still be
        // hidden, waiting for the options.
        ASSERT_NE(ecran(), nullptr);
    }
    void ouvrirFormulaire()
    {
        ouvrir();
        // The form widget exists from the start and is only hidden, so the condition can
        // dereference it without a null check.
        ASSERT_TRUE(attendre([this] { return trouver(QStringLiteral("formulaire"))->isVisible(); }));
    }
    EcranInscription *ecran() const
    {
        // Null whenever another page is on top, such as the login screen after registration has
        // closed.
        return qobject_cast<EcranInscription *>(m_racine->navigateur()->pageCourante());
    }
    ChampTexte *champInscription(const char *cle) const
    {
        // The key is the field's name in the request: "code" looks for "champ_inscription_code". A
        // key that belongs to a list gives null, which erreurSous relies on.
        return trouver<ChampTexte>(QStringLiteral("champ_inscription_") + QString::fromLatin1(cle));
    }
    QComboBox *liste(const char *cle) const
    {
        return trouver<QComboBox>(QStringLiteral("inscription_") + QString::fromLatin1(cle));
    }
    void choisir(const char *cle, const QVariant &valeur)
    {
        QComboBox *l = liste(cle);
        // The search is on the item's data, not its text: "CDF" finds the entry shown as "CDF —
        // Franc congolais", and an empty QVariant finds "none". An unknown value gives -1 and must
        // stop here, since setting index -1 would silently clear the choice.
        const int index = l->findData(valeur);
        ASSERT_GE(index, 0) << cle;
        l->setCurrentIndex(index);
    }
    void remplir()
    {
        // The outer spaces and the capitals are deliberate: the complete run expects the code as
        // "ma-boutique", the name and e-mail trimmed, and the password with its spaces intact. The
        // second currency is left alone, so a test that cares about it chooses it itself.
        taper(champInscription("code")->editeur(), QStringLiteral(" Ma-Boutique "));
        taper(champInscription("nom")->editeur(), QStringLiteral(" Ma Boutique "));
        taper(champInscription("proprietaire_nom")->editeur(), QStringLiteral("Awa Kalala"));
        taper(champInscription("proprietaire_email")->editeur(), QStringLiteral(" awa@ma-boutique.example "));
        taper(champInscription("proprietaire_identifiant")->editeur(), QStringLiteral("+243990000001"));
        taper(champInscription("proprietaire_mot_de_passe")->editeur(), QStringLiteral(" motdepasse1 "));
        choisir("type", QStringLiteral("production"));
        choisir("devise_principale", QStringLiteral("CDF"));
    }
    void envoyer()
    {
        cliquer(trouver(QStringLiteral("envoyerInscription")));
        // The wait ends when no submission is running, whatever its outcome, so it also passes
        // when the form is refused without a request. Callers must check confirme, the messages or
        // the server's requests to know what happened.
        ASSERT_TRUE(attendre([this] { return !ecran()->envoi(); }));
    }
    std::optional<QString> erreurSous(const char *cle) const
    {
        // Text fields reach their frame directly. A list has no such accessor, so its frame is
        // found two parents up, and a change in the widget nesting must be followed here. No value
        // means either that the field has no error or that no widget has this key.
        if (ChampTexte *c = champInscription(cle))
            return c->cadre()->erreur();
        auto *l = liste(cle);
        return l ? qobject_cast<CadreChamp *>(l->parentWidget()->parentWidget())->erreur() : std::nullopt;
    }
};

TEST_F(Inscription, ParcoursCompletJusquAuRetourALaConnexion)
{
    ouvrirFormulaire();
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Enregistrer mon entreprise"));
    EXPECT_TRUE(trouver(QStringLiteral("retour"))->isVisible());
    // The code field is still empty here, so the help shows the word "code" in front of the
    // domain.
    EXPECT_TRUE(champInscription("code")->cadre()->libelleAide()->text().endsWith(
        QStringLiteral("Adresse du site : code.") + QString::fromLatin1(Demo::domaine)));
    // The lists offer the server's currencies in its order, and "none" first for the second one.
    ASSERT_EQ(liste("devise_principale")->count(), 3);
    EXPECT_EQ(liste("devise_principale")->itemText(0), QStringLiteral("CDF — Franc congolais"));
    EXPECT_EQ(liste("devise_secondaire")->itemText(0), QStringLiteral("Aucune — une seule devise"));
    // No type is preselected: index -1 makes the list show its placeholder and forces a choice.
    EXPECT_EQ(liste("type")->currentIndex(), -1);
    EXPECT_EQ(liste("type")->placeholderText(), QStringLiteral("Choisir"));

    remplir();
    choisir("devise_secondaire", QVariant());
    envoyer();
    ASSERT_TRUE(ecran()->confirme());
    const auto envoi = m_serveur.derniere("POST", "inscription");
    ASSERT_TRUE(envoi.has_value());
    // The code arrives in lower case, and "none" is sent as an explicit null instead of being left
    // out. The language is not a form field: it comes from the application.
    const Json attendu = Json::parse(R"({"code":"ma-boutique","nom":"Ma Boutique","proprietaire_nom":"Awa Kalala",
        "proprietaire_email":"awa@ma-boutique.example","proprietaire_identifiant":"+243990000001",
        "proprietaire_mot_de_passe":" motdepasse1 ","type":"production","devise_principale":"CDF",
        "devise_secondaire":null,"langue":"fr"})");
    EXPECT_EQ(envoi->json(), attendu);
    EXPECT_EQ(envoi->json().dump(), attendu.dump()) << "keys in the form's order";

    // The confirmation takes the form's place inside the same page, so the lookups still go to the
    // registration page.
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Entreprise enregistrée"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("codeConfirme"))->text(), QStringLiteral("ma-boutique"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomConfirme"))->text(), QStringLiteral("Ma Boutique"));
    EXPECT_TRUE(trouver(QStringLiteral("bandeauAnalyse"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("formulaire"))->isVisible());

    // Forgetting the earlier requests makes the look requests counted below start from zero.
    m_serveur.effacerRequetes();
    cliquer(trouver(QStringLiteral("finInscription")));
    // A depth of 1 means that only the login screen is left, and from here champ reads that
    // screen's fields.
    ASSERT_TRUE(attendre([this] { return m_racine->navigateur()->profondeur() == 1; }));
    // The result reaches the login screen through the page's future.
    ASSERT_TRUE(attendre([this] { return !champ(QStringLiteral("code"))->text().isEmpty(); }));
    EXPECT_EQ(champ(QStringLiteral("code"))->text(), QStringLiteral("ma-boutique"));
    // The login name is filled with the owner's e-mail, not with the phone-like identifier typed
    // in the form, and the password is left for the user to type.
    EXPECT_EQ(champ(QStringLiteral("identifiant"))->text(), QStringLiteral("awa@ma-boutique.example"));
    EXPECT_TRUE(champ(QStringLiteral("motDePasse"))->text().isEmpty());
    // The new company's look is asked for after the usual wait.
    EXPECT_EQ(requetes("GET", "apparence"), 0u);
    m_horloge->avancer(EcranConnexion::delaiApparence);
    ASSERT_TRUE(attendre([this] { return requetes("GET", "apparence") == 1u; }));
    EXPECT_EQ(m_serveur.derniere("GET", "apparence")->entete("X-Entreprise"), "ma-boutique");
}

TEST_F(Inscription, LangueDeLApplicationEnvoyee)
{
    // This must come before the start, which copies these keys into the vault and then loads the
    // session. A user map holding just a language, without a token, is enough to set the language
    // of the page.
    m_cles.insert(QStringLiteral("utilisateur"), QStringLiteral("{\"langue\":\"sw\"}"));
    ouvrirFormulaire();
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Sajili biashara yangu"));
    remplir();
    choisir("devise_secondaire", QStringLiteral("USD"));
    envoyer();
    const auto envoi = m_serveur.derniere("POST", "inscription");
    ASSERT_TRUE(envoi.has_value());
    EXPECT_EQ(envoi->json()["langue"], "sw");
    EXPECT_EQ(envoi->json()["devise_secondaire"], "USD");
}

// An incomplete form: nothing is sent.
class FormulaireIncomplet : public Inscription, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(FormulaireIncomplet, RienNEstEnvoye)
{
    ouvrirFormulaire();
    remplir();
    const QString cle = QString::fromLatin1(GetParam());
    // A list cannot be typed into, so it is emptied by removing its selection.
    if (cle == u"type" || cle == u"devise_principale")
        liste(GetParam())->setCurrentIndex(-1);
    else {
        // Three spaces replace the valid text: blanks alone count as empty, even for the password,
        // whose spaces are otherwise sent as typed.
        champInscription(GetParam())->editeur()->clear();
        taper(champInscription(GetParam())->editeur(), QStringLiteral("   "));
    }
    envoyer();
    EXPECT_EQ(message(), QStringLiteral("Remplissez tous les champs."));
    EXPECT_EQ(requetes("POST", "inscription"), 0u);
    EXPECT_FALSE(ecran()->confirme());
}

// The second currency is not in this set because "none" is a valid answer for it.
INSTANTIATE_TEST_SUITE_P(Inscription,
    FormulaireIncomplet,
    ::testing::Values("code",
        "nom",
        "proprietaire_nom",
        "proprietaire_email",
        "proprietaire_identifiant",
        "proprietaire_mot_de_passe",
        "type",
        "devise_principale"));

TEST_F(Inscription, ErreursParChampSousLesChamps)
{
    ouvrirFormulaire();
    remplir();
    // A scripted answer serves a single request, so each submission in this test gets its own.
    m_serveur.scripter("POST",
        "inscription",
        ServeurLocal::Reponse::erreur(422, Json::parse(R"({"message":"Le code est déjà pris.","errors":{
                "code":["Ce code est déjà pris."],"proprietaire_email":["L'adresse e-mail est invalide."],
                "devise_secondaire":["La devise secondaire est invalide."]}})")));
    envoyer();
    EXPECT_EQ(erreurSous("code"), QStringLiteral("Ce code est déjà pris."));
    EXPECT_EQ(erreurSous("proprietaire_email"), QStringLiteral("L'adresse e-mail est invalide."));
    EXPECT_EQ(erreurSous("devise_secondaire"), QStringLiteral("La devise secondaire est invalide."));
    EXPECT_EQ(erreurSous("nom"), std::nullopt);
    // With errors placed under fields, the general line is the application's own, and the server's
    // top-level message is not shown.
    EXPECT_EQ(message(), QStringLiteral("Corrigez les champs en rouge."));
    EXPECT_FALSE(ecran()->confirme());
    // A refusal keeps what was typed, including the password and its spaces.
    EXPECT_EQ(champInscription("proprietaire_mot_de_passe")->editeur()->text(), QStringLiteral(" motdepasse1 "));

    // A field the form does not show: its message above the button; the older field messages are gone.
    m_serveur.scripter("POST",
        "inscription",
        ServeurLocal::Reponse::erreur(422, Json::parse(R"({"message":"Refus.","errors":{"nom":["Nom trop long."],
                "parrain":["Parrain inconnu."],"region":["Région fermée."]}})")));
    envoyer();
    EXPECT_EQ(erreurSous("code"), std::nullopt);
    EXPECT_EQ(erreurSous("nom"), QStringLiteral("Nom trop long."));
    // The two unknown fields' messages are joined by a line break in the server's order, and they
    // win over the "fields in red" line even though the name has an error too.
    EXPECT_EQ(message(), QStringLiteral("Parrain inconnu.\nRégion fermée."));

    // An answer without field errors shows the server's message as it is and still clears the
    // errors left by the previous submission.
    m_serveur.scripter(
        "POST", "inscription", ServeurLocal::Reponse::erreur(503, Json::parse(R"({"message":"Maintenance."})")));
    envoyer();
    EXPECT_EQ(message(), QStringLiteral("Maintenance."));
    EXPECT_EQ(erreurSous("nom"), std::nullopt);
}

// No answer is scripted here: the refusal has to arise from the address typed.
TEST_F(Inscription, ServeurLocalRefuseLeFormulaire)
{
    ouvrirFormulaire();
    remplir();
    champInscription("proprietaire_email")->editeur()->clear();
    taper(champInscription("proprietaire_email")->editeur(), QStringLiteral("pas-une-adresse"));
    envoyer();
    EXPECT_EQ(erreurSous("proprietaire_email"), QStringLiteral("L'adresse e-mail est invalide."));
    EXPECT_EQ(message(), QStringLiteral("Corrigez les champs en rouge."));
}

TEST_F(Inscription, OptionsIndisponiblesPuisReessayer)
{
    // Scripted before the page opens, because opening it is what asks for the options. The failure
    // is used up by that first request, so the retry gets the real list.
    m_serveur.scripter(
        "GET", "inscription/options", ServeurLocal::Reponse::erreur(500, Json::parse(R"({"message":"Panne."})")));
    // Waiting for the form, as ouvrirFormulaire does, would fail here since it stays hidden.
    ouvrir();
    ASSERT_TRUE(attendre([this] { return trouver(QStringLiteral("reessayer"))->isVisible(); }));
    EXPECT_EQ(message(), QStringLiteral("Panne."));
    EXPECT_FALSE(trouver(QStringLiteral("formulaire"))->isVisible());
    EXPECT_FALSE(trouver(QStringLiteral("envoyerInscription"))->isVisible());
    cliquer(trouver(QStringLiteral("reessayer")));
    ASSERT_TRUE(attendre([this] { return trouver(QStringLiteral("formulaire"))->isVisible(); }));
    EXPECT_TRUE(message().isEmpty());
    EXPECT_FALSE(trouver(QStringLiteral("reessayer"))->isVisible());
}

TEST_F(Inscription, SansConnexion)
{
    ouvrirFormulaire();
    remplir();
    // The origin moves only after the options have loaded, so the submission is the request that
    // finds no server.
    ASSERT_TRUE(Config::definirOrigineLocale(QStringLiteral("http://127.0.0.1:1")));
    envoyer();
    EXPECT_EQ(message(), QStringLiteral("Pas de connexion au serveur. Vérifiez internet."));
    EXPECT_FALSE(ecran()->confirme());
}

TEST_F(Inscription, UnSecondAppuiPendantLEnvoiNeFaitRien)
{
    ouvrirFormulaire();
    remplir();
    // Holding the answer keeps the submission in progress for as long as the checks below need it.
    auto retenue = m_serveur.retenir("POST", "inscription");
    cliquer(trouver(QStringLiteral("envoyerInscription")));
    ASSERT_TRUE(attendre([&] { return retenue->arrivee(); }));
    auto *bouton = trouver<BoutonDegrade>(QStringLiteral("envoyerInscription"));
    EXPECT_TRUE(bouton->occupe());
    EXPECT_FALSE(bouton->isEnabled());
    cliquer(bouton);
    // Calling the screen directly goes past the disabled button and tests the screen's own guard.
    // The call has to finish while the first request is still held, so it must return without
    // waiting for it.
    attendre(ecran()->enregistrer());
    retenue->liberer();
    ASSERT_TRUE(attendre([this] { return ecran()->confirme(); }));
    EXPECT_EQ(requetes("POST", "inscription"), 1u);
}

// Every way out but the confirmation's button gives no result: the login form stays as it was.
class SortieSansResultat : public Inscription, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SortieSansResultat, FormulaireDeConnexionInchange)
{
    // The start is done by hand because the login field must be filled before the registration
    // page covers it.
    demarrer(Phase::connexion);
    taper(champ(QStringLiteral("motDePasse")), QStringLiteral("garde"));
    cliquer(trouver(QStringLiteral("ouvrirInscription")));
    ASSERT_TRUE(attendre([this] { return trouver(QStringLiteral("formulaire"))->isVisible(); }));
    cliquer(trouver(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(attendre([this] { return m_racine->navigateur()->profondeur() == 1; }));
    EXPECT_EQ(champ(QStringLiteral("motDePasse"))->text(), QStringLiteral("garde"));
    // An empty code shows that no result came back, since the confirmation's button would have
    // filled it.
    EXPECT_TRUE(champ(QStringLiteral("code"))->text().isEmpty());
}

// The values are the object names of the buttons to click.
INSTANTIATE_TEST_SUITE_P(Inscription, SortieSansResultat, ::testing::Values("retour", "dejaUnCompte"));

}
