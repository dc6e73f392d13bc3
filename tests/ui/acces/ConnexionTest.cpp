/*
 * Drives the login screen with typed keys and clicks against a test server, a clock moved by hand
 * and a local database, then checks the message shown, the requests received, the stored values
 * and the phase reached. Tests that need earlier data write it before calling ouvrir(), since the
 * screen reads its settings while it opens. From there the usual path is remplir() or patron(),
 * then seConnecter(), which returns once loading has ended. A successful login is then awaited
 * separately as Phase::creationPin. The parameterised fixtures derive from the same base, so they
 * share these helpers and this order.
 */
#include <QCheckBox>
#include <QPushButton>

#include "EnvironnementAcces.h"
#include "ui/ecrans/acces/EcranConnexion.h"
#include "ui/ecrans/acces/PagePresentation.h"
#include "ui/widgets/BoutonDegrade.h"

namespace
{

class Connexion : public EnvironnementAcces
{
protected:
    // Must run before the other helpers, which look for widgets of the opened page. A failed
    // ASSERT leaves just this function, as googletest does for helpers, and the test body would
    // carry on.
    void ouvrir()
    {
        demarrer(Phase::connexion);
        ASSERT_NE(ecran(), nullptr);
        // The opening has read its settings once the domain refresh reached the server.
        ASSERT_TRUE(attendre([this] { return requetes("GET", "configuration") >= 1; }));
    }
    // Null when the first page is not the login screen. seConnecter() relies on this, because a
    // successful login may already have replaced the page by the time it looks.
    EcranConnexion *ecran() const
    {
        return qobject_cast<EcranConnexion *>(m_racine->navigateur()->premierePage());
    }
    // Expects the three fields to exist. Typing adds to what a field holds, so all three are
    // emptied first; a second attempt in the same test would otherwise send the old and new texts
    // joined.
    void remplir(const QString &code, const QString &identifiant, const QString &motDePasse)
    {
        champ(QStringLiteral("code"))->clear();
        champ(QStringLiteral("identifiant"))->clear();
        champ(QStringLiteral("motDePasse"))->clear();
        taper(champ(QStringLiteral("code")), code);
        taper(champ(QStringLiteral("identifiant")), identifiant);
        taper(champ(QStringLiteral("motDePasse")), motDePasse);
    }
    void seConnecter()
    {
        cliquer(trouver(QStringLiteral("seConnecter")));
        // A page that is gone counts as finished, and so does a refusal decided on the spot. The
        // phase may change after this returns, so tests that expect a login wait for it
        // themselves.
        ASSERT_TRUE(attendre([this] { return !ecran() || !ecran()->chargement(); }));
    }
    // Fills in the owner's demo credentials without submitting them.
    void patron()
    {
        remplir(QString::fromLatin1(Demo::code),
            QString::fromLatin1(Demo::proprietaireIdentifiant),
            QString::fromLatin1(Demo::proprietaireMotDePasse));
    }
};

// With nothing stored, the page shows its own texts and colours, and there is no company look to
// apply.
TEST_F(Connexion, EtatInitialSansReglages)
{
    ouvrir();
    for (const char *cle : { "code", "identifiant", "motDePasse" }) {
        ASSERT_NE(champ(QString::fromLatin1(cle)), nullptr) << cle;
        EXPECT_TRUE(champ(QString::fromLatin1(cle))->text().isEmpty()) << cle;
    }
    EXPECT_EQ(champ(QStringLiteral("motDePasse"))->echoMode(), QLineEdit::Password);
    for (const char *cle : { "seSouvenir", "motDePasseOublie", "nouveau", "ouvrirInscription", "seConnecter" })
        EXPECT_NE(trouver(QString::fromLatin1(cle)), nullptr) << cle;
    EXPECT_FALSE(trouver<QCheckBox>(QStringLiteral("seSouvenir"))->isChecked());
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Connectez-vous à votre compte"));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nouveau"))->text(), QStringLiteral("NOUVEAU SUR ZENDARO ?"));
    EXPECT_TRUE(message().isEmpty());
    auto *bouton = trouver<BoutonDegrade>(QStringLiteral("seConnecter"));
    EXPECT_TRUE(bouton->isEnabled());
    // These two colours belong to the page without a company look; a stored look replaces the
    // whole list, as ApparenceStockeeAppliqueeALOuverture checks.
    EXPECT_EQ(bouton->couleurs(), QStringList({ QStringLiteral("#0F2F7A"), QStringLiteral("#2563EB") }));
    EXPECT_FALSE(ecran()->apparence().has_value());
    EXPECT_EQ(trouver(QStringLiteral("ouvrirInscription"))->height(), 54);
}

// The tooltip names what the next click will do, not the present state: it offers to show while
// the password is hidden, and to hide while it is readable. The second click proves that the
// button toggles back.
TEST_F(Connexion, OeilMontreEtMasqueLeMotDePasse)
{
    ouvrir();
    auto *oeil = trouver<QAbstractButton>(QStringLiteral("oeil"));
    EXPECT_EQ(oeil->toolTip(), QStringLiteral("Afficher le mot de passe"));
    cliquer(oeil);
    EXPECT_EQ(champ(QStringLiteral("motDePasse"))->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(oeil->toolTip(), QStringLiteral("Masquer le mot de passe"));
    cliquer(oeil);
    EXPECT_EQ(champ(QStringLiteral("motDePasse"))->echoMode(), QLineEdit::Password);
}

// Refusals decided before any request: which field is empty, or a code that is not one DNS label.
struct RefusAvantEnvoi {
    // Ends the generated test name, so it must be unique in the suite and hold just letters,
    // digits or underscores, as googletest requires.
    const char *nom;
    const char *code;
    const char *identifiant;
    const char *motDePasse;
    // The whole text expected on screen, compared exactly.
    const char *message;
};

class RefusLocaux : public Connexion, public ::testing::WithParamInterface<RefusAvantEnvoi>
{
};

// Each row must be refused by the screen itself, so the proof is double: the right message, and no
// login request in the server's log.
TEST_P(RefusLocaux, MessageEtAucuneRequete)
{
    ouvrir();
    const RefusAvantEnvoi &cas = GetParam();
    // Opening the screen has already sent requests. Emptying the log here makes the zero counts
    // below speak of this attempt alone.
    m_serveur.effacerRequetes();
    remplir(QString::fromUtf8(cas.code), QString::fromUtf8(cas.identifiant), QString::fromUtf8(cas.motDePasse));
    seConnecter();
    EXPECT_EQ(message(), QString::fromUtf8(cas.message));
    EXPECT_EQ(requetes("POST", "auth/connexion"), 0u);
    EXPECT_EQ(phase(), Phase::connexion);
    // Nor a look request for that code.
    m_horloge->avancer(EcranConnexion::delaiApparence);
    EXPECT_EQ(requetes("GET", "apparence"), 0u);
}

// Plain pointers to literals are initialised before any dynamic initialisation, so they are ready
// when the suite below registers its values at start-up.
const char *const remplissez = "Remplissez tous les champs.";
const char *const invalide = "Code d'entreprise invalide : lettres minuscules, chiffres ou tirets.";

// Blanks count as empty for the code and the identifier: three spaces give the "fill in" message,
// not the "invalid code" one. The other rows have every field filled, so that the form of the code
// alone decides: a space, an underscore, a dot, a slash or a leading hyphen is enough to refuse
// it.
INSTANTIATE_TEST_SUITE_P(Connexion,
    RefusLocaux,
    ::testing::Values(RefusAvantEnvoi{ "codeVide", "", "a@b.cd", "secret", remplissez },
        RefusAvantEnvoi{ "codeDeBlancs", "   ", "a@b.cd", "secret", remplissez },
        RefusAvantEnvoi{ "identifiantVide", "xy", "  ", "secret", remplissez },
        RefusAvantEnvoi{ "motDePasseVide", "xy", "a@b.cd", "", remplissez },
        RefusAvantEnvoi{ "codeAvecEspace", "ma boutique", "a@b.cd", "secret", invalide },
        RefusAvantEnvoi{ "codeSouligne", "mon_shop", "a@b.cd", "secret", invalide },
        RefusAvantEnvoi{ "codeAvecPoint", "evil.example", "a@b.cd", "secret", invalide },
        RefusAvantEnvoi{ "codeAvecBarre", "x/../y", "a@b.cd", "secret", invalide },
        RefusAvantEnvoi{ "tiretEnTete", "-demo", "a@b.cd", "secret", invalide }),
    [](const auto &info) { return std::string(info.param.nom); });

// No company is stored, so the first successful login clears the local data of whatever was there
// before. The sale counter has to survive.
TEST_F(Connexion, PremiereConnexionVideLaBaseSaufLesCompteurs)
{
    metaBrute(QStringLiteral("sequence_vente:V9"), QStringLiteral("41"));
    metaBrute(QStringLiteral("curseur"), QStringLiteral("812"));
    // An operation in this state does not hold the login back; it is deleted with the rest.
    operationEnAttente(1, QStringLiteral("envoyee"));
    ouvrir();
    // A reason left by an earlier sign-out, to check at the end that a successful login clears it.
    m_fournisseurs->motifDeconnexionProvider().definir(QStringLiteral("Ancien motif."));
    cliquer(trouver(QStringLiteral("seSouvenir")));
    // The code is trimmed and put in lower case, so "  DeMo " leaves as "demo". The identifier is
    // trimmed as well.
    remplir(QStringLiteral("  DeMo "),
        QStringLiteral(" ") + QString::fromLatin1(Demo::proprietaireIdentifiant) + QStringLiteral(" "),
        QStringLiteral(" ") + QString::fromLatin1(Demo::proprietaireMotDePasse));
    // The server compares the password exactly: blanks around it are sent and refused.
    seConnecter();
    EXPECT_EQ(message(), QStringLiteral("Ces identifiants ne correspondent à aucun compte."));
    const auto envoi = m_serveur.derniere("POST", "auth/connexion");
    ASSERT_TRUE(envoi.has_value());
    EXPECT_EQ(envoi->json()["code_entreprise"], "demo");
    EXPECT_EQ(envoi->json()["identifiant"], Demo::proprietaireIdentifiant);
    EXPECT_EQ(envoi->json()["mot_de_passe"], std::string(" ") + Demo::proprietaireMotDePasse);
    EXPECT_FALSE(m_session->estOuverte());

    // Just the password is typed again. The code and identifier keep their blanks and capitals,
    // and the box stays ticked, so the second attempt cleans them once more and remembers the
    // identifier.
    champ(QStringLiteral("motDePasse"))->clear();
    taper(champ(QStringLiteral("motDePasse")), QString::fromLatin1(Demo::proprietaireMotDePasse));
    seConnecter();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    EXPECT_TRUE(m_session->estOuverte());
    EXPECT_EQ(meta(QStringLiteral("code_entreprise")), QStringLiteral("demo"));
    EXPECT_EQ(meta(QStringLiteral("utilisateur_id")), QString::fromLatin1(Demo::proprietaireId));
    EXPECT_EQ(meta(QStringLiteral("identifiant_memorise")), QString::fromLatin1(Demo::proprietaireIdentifiant));
    // The counter keeps its value 41 while the cursor's row disappears: nullopt means no row at
    // all, not an empty value.
    EXPECT_EQ(meta(QStringLiteral("sequence_vente:V9")), QStringLiteral("41"));
    EXPECT_EQ(meta(QStringLiteral("curseur")), std::nullopt);
    EXPECT_EQ(valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("0"));
    EXPECT_EQ(m_fournisseurs->motifDeconnexionProvider().valeur(), std::nullopt);
    EXPECT_EQ(Config::domaineServeur(), QString::fromLatin1(Demo::domaine));
}

// Unsent work of one company blocks a login to another, and the screen can tell from the stored
// code without asking the server.
TEST_F(Connexion, ChangementDEntrepriseRefuseAvecOperationsEnAttente)
{
    metaBrute(QStringLiteral("code_entreprise"), QStringLiteral("boutique-a"));
    // Three waiting operations and one already marked "envoyee" make four rows, but the message
    // must say 3: the last one does not count as waiting.
    for (int i = 1; i <= 3; ++i)
        operationEnAttente(i);
    operationEnAttente(4, QStringLiteral("envoyee"));
    ouvrir();
    m_serveur.effacerRequetes();
    patron();
    seConnecter();
    EXPECT_EQ(
        message(), QStringLiteral("Synchronisez d'abord : 3 opérations en attente pour l'entreprise boutique-a."));
    EXPECT_EQ(requetes("POST", "auth/connexion"), 0u);
    EXPECT_EQ(phase(), Phase::connexion);
    // This refusal leaves the password in its field.
    EXPECT_EQ(champ(QStringLiteral("motDePasse"))->text(), QString::fromLatin1(Demo::proprietaireMotDePasse));
}

// When both the stored company and the stored user match those signing in, waiting work is no
// obstacle and nothing is cleared: the cursor stays at 812 and the operation is still there.
TEST_F(Connexion, MemeEntrepriseMemeUtilisateurAvecOperationsGardeLaBase)
{
    metaBrute(QStringLiteral("code_entreprise"), QStringLiteral("demo"));
    metaBrute(QStringLiteral("utilisateur_id"), QString::fromLatin1(Demo::proprietaireId));
    metaBrute(QStringLiteral("curseur"), QStringLiteral("812"));
    operationEnAttente(1);
    ouvrir();
    patron();
    seConnecter();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    EXPECT_EQ(meta(QStringLiteral("curseur")), QStringLiteral("812"));
    EXPECT_EQ(valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("1"));
    // The box was not ticked: nothing is remembered.
    EXPECT_EQ(meta(QStringLiteral("identifiant_memorise")), QString());
}

// Another user of the same company while operations wait: refused after the server answered, and the session it
// opened is closed again even when deleting the stored keys fails the first time.
class AutreUtilisateur : public Connexion, public ::testing::WithParamInterface<int>
{
};

TEST_P(AutreUtilisateur, RefuseEtSessionRefermee)
{
    // The company matches, so the local check lets the attempt through. The stored user is the
    // cashier while the owner signs in, which can be known only from the server's answer.
    metaBrute(QStringLiteral("code_entreprise"), QStringLiteral("demo"));
    metaBrute(QStringLiteral("utilisateur_id"), QString::fromLatin1(Demo::caissierId));
    operationEnAttente(1);
    operationEnAttente(2);
    ouvrir();
    // The parameter is the number of deletions of "code" that fail: 0 leaves the key store
    // working, 1 makes the first deletion fail. Both cases must end in the same state.
    m_coffre->echouer(QStringLiteral("supprimer:code"), GetParam());
    patron();
    seConnecter();
    EXPECT_EQ(message(),
        QStringLiteral(
            "2 opérations en attente d'un autre utilisateur : il doit se reconnecter et synchroniser d'abord."));
    EXPECT_EQ(requetes("POST", "auth/connexion"), 1u);
    // Closing the session in memory is not enough: the token and the code must also be gone from
    // the key store.
    EXPECT_FALSE(m_session->estOuverte());
    EXPECT_FALSE(m_coffre->valeurs().contains(QStringLiteral("jeton")));
    EXPECT_FALSE(m_coffre->valeurs().contains(QStringLiteral("code")));
    EXPECT_EQ(phase(), Phase::connexion);
    // The refused login must leave the stored user and both operations untouched, or the cashier's
    // work below could no longer be recognised as theirs.
    EXPECT_EQ(meta(QStringLiteral("utilisateur_id")), QString::fromLatin1(Demo::caissierId));
    EXPECT_EQ(valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("2"));

    // The user of the pending work signs in normally.
    remplir(QString::fromLatin1(Demo::code),
        QString::fromLatin1(Demo::caissierIdentifiant),
        QString::fromLatin1(Demo::caissierMotDePasse));
    seConnecter();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    EXPECT_TRUE(m_session->estOuverte());
}

INSTANTIATE_TEST_SUITE_P(Connexion, AutreUtilisateur, ::testing::Values(0, 1), [](const auto &info) {
    return info.param == 0 ? std::string("coffreSain") : std::string("suppressionEchoueUneFois");
});

// Three failures in a row on one open screen: refused credentials, no connection, then a suspended
// account. Each message must replace the one before it.
TEST_F(Connexion, ErreursDuServeurMontreesTellesQuelles)
{
    ouvrir();
    remplir(
        QString::fromLatin1(Demo::code), QString::fromLatin1(Demo::proprietaireIdentifiant), QStringLiteral("faux"));
    seConnecter();
    EXPECT_EQ(message(), QStringLiteral("Ces identifiants ne correspondent à aucun compte."));

    // Nothing listens there.
    ASSERT_TRUE(Config::definirOrigineLocale(QStringLiteral("http://127.0.0.1:1")));
    // The fields still hold the wrong password from the first attempt. That does not matter, since
    // no server is reached.
    seConnecter();
    EXPECT_EQ(message(), QStringLiteral("Pas de connexion au serveur. Vérifiez internet."));
    // Puts the test server back, as the suspension below must come from a real answer.
    ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(m_serveur.origine())));

    m_serveur.suspendre(true, "Compte suspendu pour impayé.");
    patron();
    seConnecter();
    EXPECT_EQ(message(), QStringLiteral("Compte suspendu pour impayé."));
    EXPECT_FALSE(m_session->estOuverte());
    EXPECT_EQ(phase(), Phase::connexion);
}

// One login at a time: while the first request is in flight, further attempts by mouse, keyboard
// or direct call must not send another.
TEST_F(Connexion, UnSecondAppuiPendantLaConnexionNeFaitRien)
{
    ouvrir();
    // Keeps the answer back until liberer(), so the screen stays in its loading state for as long
    // as the test needs.
    auto retenue = m_serveur.retenir("POST", "auth/connexion");
    patron();
    // Clicks directly instead of using the fixture's seConnecter(), which would wait for loading
    // to end while the answer is being held.
    cliquer(trouver(QStringLiteral("seConnecter")));
    ASSERT_TRUE(attendre([&] { return retenue->arrivee(); }));
    auto *bouton = trouver<BoutonDegrade>(QStringLiteral("seConnecter"));
    EXPECT_TRUE(bouton->occupe());
    EXPECT_FALSE(bouton->isEnabled());
    EXPECT_FALSE(trouver<QPushButton>(QStringLiteral("ouvrirInscription"))->isEnabled());
    cliquer(bouton);
    // The password field's done action is ignored too.
    champ(QStringLiteral("motDePasse"))->setFocus();
    QTest::keyClick(champ(QStringLiteral("motDePasse")), Qt::Key_Return);
    // The direct call does not depend on the button being enabled. It has to complete while the
    // first answer is still held, so it cannot be waiting for that answer.
    attendre(ecran()->seConnecter());
    retenue->liberer();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    // Four attempts were made, namely two clicks, Return and the direct call, and one request
    // arrived.
    EXPECT_EQ(requetes("POST", "auth/connexion"), 1u);
}

TEST_F(Connexion, IdentifiantMemorise)
{
    metaBrute(QStringLiteral("identifiant_memorise"), QString::fromLatin1(Demo::gerantIdentifiant));
    ouvrir();
    // The stored identifier is applied some time after opening, and the ticked box shows that it
    // has been.
    ASSERT_TRUE(attendre([this] { return trouver<QCheckBox>(QStringLiteral("seSouvenir"))->isChecked(); }));
    EXPECT_EQ(champ(QStringLiteral("identifiant"))->text(), QString::fromLatin1(Demo::gerantIdentifiant));

    // Unticked, the next login forgets it.
    cliquer(trouver(QStringLiteral("seSouvenir")));
    // The identifier is left as the storage filled it; typing it here would add a second copy to
    // the field.
    taper(champ(QStringLiteral("code")), QString::fromLatin1(Demo::code));
    taper(champ(QStringLiteral("motDePasse")), QString::fromLatin1(Demo::gerantMotDePasse));
    seConnecter();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    EXPECT_EQ(meta(QStringLiteral("identifiant_memorise")), QString());
}

// The look of a company is fetched once typing pauses, and the clock is moved by hand to test both
// sides of the delay.
TEST_F(Connexion, ApparenceDuCodeTape)
{
    ouvrir();
    m_serveur.effacerRequetes();
    taper(champ(QStringLiteral("code")), QStringLiteral("de"));
    // Two characters are too few to start the timer.
    EXPECT_FALSE(trouver<Minuteur>(QStringLiteral("minuterieApparence"))->actif());
    m_horloge->avancer(EcranConnexion::delaiApparence);
    EXPECT_EQ(requetes("GET", "apparence"), 0u);

    // "dem" starts the timer and half the delay passes. The "o" then starts it afresh, so at one
    // tick short of a full delay nothing has been sent, although more than a delay has gone by
    // since the "m".
    taper(champ(QStringLiteral("code")), QStringLiteral("m"));
    m_horloge->avancer(EcranConnexion::delaiApparence / 2);
    // Typing on cancels the pending request.
    taper(champ(QStringLiteral("code")), QStringLiteral("o"));
    m_horloge->avancer(EcranConnexion::delaiApparence - 1);
    EXPECT_EQ(requetes("GET", "apparence"), 0u);
    m_horloge->avancer(1);
    ASSERT_TRUE(attendre([this] { return ecran()->apparence().has_value(); }));
    const auto demandes = m_serveur.requetes("GET", "apparence");
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes.front().entete("X-Entreprise"), "demo");
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomEntreprise"))->text(), QString::fromUtf8(Demo::nom));
    EXPECT_TRUE(trouver(QStringLiteral("pastilleLogo"))->isVisible());
    // The look is stored together with its code, which lets the next opening fill in the code
    // field.
    const auto stocke = meta(QStringLiteral("apparence"));
    ASSERT_TRUE(stocke.has_value());
    EXPECT_TRUE(stocke->contains(QStringLiteral("\"code\":\"demo\"")));

    // An unknown company keeps the page as it is.
    const int traitees = transport().terminees("GET", QStringLiteral("apparence"));
    taper(champ(QStringLiteral("code")), QStringLiteral("x"));
    m_horloge->avancer(EcranConnexion::delaiApparence);
    ASSERT_TRUE(attendre([&] { return transport().terminees("GET", QStringLiteral("apparence")) == traitees + 1; }));
    EXPECT_EQ(requetes("GET", "apparence"), 2u);
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomEntreprise"))->text(), QString::fromUtf8(Demo::nom));
}

// The answer for "demo" arrives when the field already reads "dem". It must change neither the
// page nor the storage. The clock is not moved after the Backspace, so no second request confuses
// the count.
TEST_F(Connexion, ReponseDApparencePerimeeIgnoree)
{
    ouvrir();
    auto retenue = m_serveur.retenir("GET", "apparence");
    taper(champ(QStringLiteral("code")), QStringLiteral("demo"));
    m_horloge->avancer(EcranConnexion::delaiApparence);
    ASSERT_TRUE(attendre([&] { return retenue->arrivee(); }));
    QTest::keyClick(champ(QStringLiteral("code")), Qt::Key_Backspace);
    retenue->liberer();
    // Its answer is handled in the turn its exchange ends.
    ASSERT_TRUE(attendre([this] { return transport().terminees("GET", QStringLiteral("apparence")) == 1; }));
    EXPECT_FALSE(ecran()->apparence().has_value());
    EXPECT_EQ(meta(QStringLiteral("apparence")), std::nullopt);
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nomEntreprise"))->text(), QStringLiteral("Zendaro"));
}

// A stored look is applied without asking the server: it fills in the code, and its single colour
// replaces the two default ones.
TEST_F(Connexion, ApparenceStockeeAppliqueeALOuverture)
{
    metaBrute(QStringLiteral("apparence"),
        QStringLiteral("{\"code\":\"demo\",\"nom\":\"Boutique Démo\",\"couleurs\":[\"#16A34A\"]}"));
    ouvrir();
    ASSERT_TRUE(attendre([this] { return ecran()->apparence().has_value(); }));
    EXPECT_EQ(champ(QStringLiteral("code"))->text(), QStringLiteral("demo"));
    EXPECT_EQ(
        trouver<BoutonDegrade>(QStringLiteral("seConnecter"))->couleurs(), QStringList({ QStringLiteral("#16A34A") }));
    // Filling the field is not typing: no look request, none pending.
    EXPECT_FALSE(trouver<Minuteur>(QStringLiteral("minuterieApparence"))->actif());
    m_horloge->avancer(EcranConnexion::delaiApparence);
    EXPECT_EQ(requetes("GET", "apparence"), 0u);
}

TEST_F(Connexion, MotifDeLaDerniereDeconnexionForcee)
{
    ouvrir();
    // Set after opening on purpose: the screen must follow the value while it is displayed, not
    // just read it at the start.
    m_fournisseurs->motifDeconnexionProvider().definir(QStringLiteral("Cet appareil a été révoqué. Reconnectez-vous."));
    EXPECT_EQ(message(), QStringLiteral("Cet appareil a été révoqué. Reconnectez-vous."));
    // The screen's own message goes first; the reason stays until a login succeeds.
    seConnecter();
    // The fields are empty, so the attempt fails locally and its message takes the place of the
    // reason.
    EXPECT_EQ(message(), QStringLiteral("Remplissez tous les champs."));
}

TEST_F(Connexion, LienMotDePasseOublie)
{
    ouvrir();
    cliquer(trouver(QStringLiteral("motDePasseOublie")));
    // The opener records the addresses it is given, so the test can read the one requested.
    ASSERT_EQ(m_ouvreur->ouvertes().size(), 1);
    EXPECT_EQ(m_ouvreur->ouvertes().front(), Config::urlAide());
    EXPECT_EQ(m_ouvreur->ouvertes().front().fragment(), QStringLiteral("mot-de-passe"));
}

TEST_F(Connexion, ChoixDeLaLangue)
{
    ouvrir();
    cliquer(trouver(QStringLiteral("langue_sw")));
    ASSERT_TRUE(attendre([this] {
        return trouver<QLabel>(QStringLiteral("titre"))->text() == QStringLiteral("Ingia kwenye akaunti yako");
    }));
    // Nobody is signed in, yet the choice is kept in the session's user and in the key store.
    EXPECT_EQ(m_session->utilisateur().value("langue", ""), "sw");
    EXPECT_TRUE(m_coffre->valeurs().value(QStringLiteral("utilisateur")).contains(QStringLiteral("\"sw\"")));
    EXPECT_EQ(
        trouver<QLabel>(QStringLiteral("piedDePage"))->text(), QStringLiteral("Zendaro • Hifadhi, mauzo na manunuzi"));
    seConnecter();
    EXPECT_EQ(message(), QStringLiteral("Jaza sehemu zote."));

    // Clicking the language already in use still asks for a refresh, so the counter must reach its
    // former value plus one.
    const int avant = m_fournisseurs->rafraichirProvider().valeur();
    cliquer(trouver(QStringLiteral("langue_sw")));
    ASSERT_TRUE(attendre([&] { return m_fournisseurs->rafraichirProvider().valeur() == avant + 1; }));
    cliquer(trouver(QStringLiteral("langue_en")));
    ASSERT_TRUE(attendre([this] {
        return trouver<QLabel>(QStringLiteral("titre"))->text() == QStringLiteral("Sign in to your account");
    }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("nouveau"))->text(), QStringLiteral("NEW TO ZENDARO?"));
}

}

namespace
{

// The form as a cashier uses it: the focus opens in the first empty field, Tab follows the column's order and
// Return in the password field signs in.
struct CasFocus {
    const char *nom;
    const char *apparence; // stored look, or null
    const char *identifiant; // stored remembered identifier, or null
    // Object name of the field that must have the focus.
    const char *attendu;
};

class FocusALOuverture : public Connexion, public ::testing::WithParamInterface<CasFocus>
{
};

// A null column means that nothing is stored under that key, so its row is not written at all.
TEST_P(FocusALOuverture, DansLePremierChampVide)
{
    if (GetParam().apparence)
        metaBrute(QStringLiteral("apparence"), QString::fromUtf8(GetParam().apparence));
    if (GetParam().identifiant)
        metaBrute(QStringLiteral("identifiant_memorise"), QString::fromLatin1(GetParam().identifiant));
    ouvrir();
    ASSERT_TRUE(attendre([this] {
        // The window's own focus widget is read because it is known even when the window is not
        // the active one on the desktop.
        QWidget *focus = ecran()->window()->focusWidget();
        return focus && focus->objectName() == QLatin1String(GetParam().attendu);
    })) << (ecran()->window()->focusWidget() ? ecran()->window()->focusWidget()->objectName().toStdString() : "none");
}

// A remembered identifier alone still leaves the code empty, and the code comes first, so the
// focus goes there. With both filled in, the password is the first empty field.
INSTANTIATE_TEST_SUITE_P(Connexion,
    FocusALOuverture,
    ::testing::Values(CasFocus{ "rienDeMemorise", nullptr, nullptr, "code" },
        CasFocus{ "identifiantSeul", nullptr, "gerant@demo.example", "code" },
        CasFocus{ "codeEtIdentifiant",
            "{\"code\":\"demo\",\"couleurs\":[\"#16A34A\"]}",
            "gerant@demo.example",
            "motDePasse" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Connexion, TabSuitLOrdreVisuelEtEntreeConnecte)
{
    ouvrir();
    QWidget *fenetre = ecran()->window();
    // The list below starts after the code field, so the focus must be there before the first Tab.
    ASSERT_TRUE(attendre([&] { return fenetre->focusWidget() == champ(QStringLiteral("code")); }));
    const QStringList ordre{ QStringLiteral("identifiant"),
        QStringLiteral("motDePasse"),
        QStringLiteral("oeil"),
        QStringLiteral("seSouvenir"),
        QStringLiteral("motDePasseOublie"),
        QStringLiteral("seConnecter"),
        QStringLiteral("ouvrirInscription") };
    for (const QString &suivant : ordre) {
        // The key goes to whichever widget has the focus now, so one wrong step shifts the ones
        // after it.
        QTest::keyClick(fenetre->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(fenetre->focusWidget()->objectName(), suivant);
    }
    // Return moves from field to field, then signs in from the password.
    champ(QStringLiteral("code"))->setFocus();
    QTest::keyClicks(champ(QStringLiteral("code")), QString::fromLatin1(Demo::code));
    QTest::keyClick(champ(QStringLiteral("code")), Qt::Key_Return);
    // The next texts are typed into the focused widget, so each check also guarantees that they
    // land in the right field.
    EXPECT_EQ(fenetre->focusWidget(), champ(QStringLiteral("identifiant")));
    QTest::keyClicks(fenetre->focusWidget(), QString::fromLatin1(Demo::proprietaireIdentifiant));
    QTest::keyClick(fenetre->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(fenetre->focusWidget(), champ(QStringLiteral("motDePasse")));
    QTest::keyClicks(fenetre->focusWidget(), QString::fromLatin1(Demo::proprietaireMotDePasse));
    QTest::keyClick(fenetre->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(attendre([this] { return phase() == Phase::creationPin; }));
    EXPECT_EQ(requetes("POST", "auth/connexion"), 1u);
}

}
