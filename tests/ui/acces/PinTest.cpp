/*
 * Exercises the PIN page in its two forms, creation and lock, and follows the phase the
 * application reaches from each. A helper stores a session, starts the application in the wanted
 * phase and checks which form is shown, then entries are typed and validated as a user would.
 * Creation asks for the code twice and goes through the first synchronisation before the ready
 * phase, while the lock checks a single entry or gives the session up. Vault failures, held
 * answers and the revocation are set up after the start, so that they hit the step under test.
 */
#include <QAbstractButton>

#include "EnvironnementAcces.h"
#include "ui/ecrans/acces/EcranPin.h"
#include "ui/widgets/Bouton.h"

namespace
{

class Pin : public EnvironnementAcces
{
protected:
    EcranPin *ecran() const
    {
        // The PIN page is the navigator's first page during its phase, so this becomes null once
        // the phase has replaced it.
        return qobject_cast<EcranPin *>(m_racine->navigateur()->premierePage());
    }
    QString titre() const
    {
        return trouver<QLabel>(QStringLiteral("titre"))->text();
    }
    void saisir(const QString &pin)
    {
        // The typing relies on an empty field, which the page provides by clearing it after an
        // entry. Nothing is waited for after the click, so tests wait themselves when the vault or
        // the server is involved.
        taper(champ(QStringLiteral("pin")), pin);
        cliquer(trouver(QStringLiteral("valider")));
    }
    void creerPin()
    {
        // This only fills the map of keys; demarrer then writes them to the vault and loads the
        // session, so the order matters.
        sessionStockee();
        demarrer(Phase::creationPin);
        ASSERT_NE(ecran(), nullptr);
        ASSERT_TRUE(ecran()->creation());
    }
    void verrou(const QString &pin)
    {
        sessionStockee();
        demarrer(Phase::verrouille);
        // The starting phase is imposed, so the lock page is up before any PIN exists. Setting the
        // PIN through the session stores it in the form that the session's own check reads.
        attendre(m_session->definirPin(pin));
        ASSERT_NE(ecran(), nullptr);
        ASSERT_FALSE(ecran()->creation());
    }
};

TEST_F(Pin, CreationDifferentsPuisIdentiques)
{
    creerPin();
    EXPECT_EQ(ecran()->objectName(), QStringLiteral("creation"));
    EXPECT_EQ(titre(), QStringLiteral("Choisissez votre code PIN"));
    EXPECT_FALSE(trouver(QStringLiteral("codeOublie"))->isVisible());
    EXPECT_EQ(champ(QStringLiteral("pin"))->echoMode(), QLineEdit::Password);

    saisir(QStringLiteral("1234"));
    EXPECT_EQ(titre(), QStringLiteral("Confirmez votre code PIN"));
    EXPECT_TRUE(champ(QStringLiteral("pin"))->text().isEmpty());
    // A mismatch discards the first entry as well: the title goes back to choosing, and both
    // entries must be typed again.
    saisir(QStringLiteral("4321"));
    EXPECT_EQ(message(), QStringLiteral("Les deux codes ne correspondent pas."));
    EXPECT_EQ(titre(), QStringLiteral("Choisissez votre code PIN"));

    // A valid entry then one too short: the confirmation is still awaited.
    saisir(QStringLiteral("567890"));
    saisir(QStringLiteral("567"));
    EXPECT_EQ(message(), QStringLiteral("Le code PIN doit avoir 4 à 6 chiffres."));
    EXPECT_EQ(titre(), QStringLiteral("Confirmez votre code PIN"));
    saisir(QStringLiteral("567890"));
    ASSERT_TRUE(attendre([this] { return phase() == Phase::pret; }));
    EXPECT_TRUE(attendre(m_session->verifierPin(QStringLiteral("567890"))));
    EXPECT_TRUE(m_session->estOuverte());
    // Confirming the PIN runs the first synchronisation once.
    EXPECT_EQ(requetes("GET", "moi"), 1u);
}

TEST_F(Pin, PremiereSynchronisationAfficheeJusquALaFin)
{
    creerPin();
    // Holding this request freezes the synchronisation, which could otherwise end before its page
    // is seen. It must be held before the second entry, which starts it.
    auto retenue = m_serveur.retenir("GET", "moi");
    saisir(QStringLiteral("2468"));
    saisir(QStringLiteral("2468"));
    ASSERT_TRUE(attendre([&] { return retenue->arrivee(); }));
    EXPECT_EQ(phase(), Phase::synchroInitiale);
    auto *page = m_racine->navigateur()->premierePage();
    EXPECT_EQ(page->objectName(), QStringLiteral("synchroInitiale"));
    EXPECT_EQ(
        page->findChild<QLabel *>(QStringLiteral("libelle"))->text(), QStringLiteral("Première synchronisation…"));
    retenue->liberer();
    ASSERT_TRUE(attendre([this] { return phase() == Phase::pret; }));
}

TEST_F(Pin, SynchronisationQuiFermeLaSessionRameneALaConnexion)
{
    creerPin();
    // The revocation needs the device identifier of the loaded session, and must precede the PIN
    // so that the first synchronisation runs into it.
    m_serveur.revoquerAppareil(m_session->appareilUid().toStdString());
    saisir(QStringLiteral("2468"));
    saisir(QStringLiteral("2468"));
    ASSERT_TRUE(attendre([this] { return phase() == Phase::connexion; }));
    EXPECT_FALSE(m_session->estOuverte());
    // The login screen shows the reason until the next successful login.
    ASSERT_TRUE(
        attendre([this] { return message() == QStringLiteral("Cet appareil a été révoqué. Reconnectez-vous."); }));
    EXPECT_NE(trouver(QStringLiteral("seConnecter")), nullptr);
}

// Entries refused before anything is asked of the session.
class PinMalForme : public Pin, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PinMalForme, MessageEtChampVide)
{
    creerPin();
    saisir(QString::fromLatin1(GetParam()));
    EXPECT_EQ(message(), QStringLiteral("Le code PIN doit avoir 4 à 6 chiffres."));
    EXPECT_TRUE(champ(QStringLiteral("pin"))->text().isEmpty());
    EXPECT_EQ(titre(), QStringLiteral("Choisissez votre code PIN"));
    // A malformed first entry is not kept, so the page does not move on to the confirmation.
    EXPECT_FALSE(ecran()->attendConfirmation());
}

// Lengths 0 to 3 cover everything below the minimum of 4; the upper limit is held by the field
// itself.
INSTANTIATE_TEST_SUITE_P(Pin, PinMalForme, ::testing::Values("", "1", "12", "123"));

TEST_F(Pin, LeChampRefuseLettresEtSeptiemeChiffre)
{
    creerPin();
    // The letters are dropped, leaving 1234567, and the seventh digit is refused, which gives
    // 123456.
    taper(champ(QStringLiteral("pin")), QStringLiteral("12a3b4567"));
    EXPECT_EQ(champ(QStringLiteral("pin"))->text(), QStringLiteral("123456"));
}

TEST_F(Pin, DeverrouillageFauxPuisJuste)
{
    verrou(QStringLiteral("9753"));
    EXPECT_EQ(ecran()->objectName(), QStringLiteral("verrou"));
    EXPECT_EQ(titre(), QStringLiteral("Entrez votre code PIN"));
    EXPECT_TRUE(trouver(QStringLiteral("codeOublie"))->isVisible());
    // Three wrong entries in a row change nothing: the message stays the same and the right code
    // is still accepted afterwards.
    for (int essai = 0; essai < 3; ++essai) {
        saisir(QStringLiteral("1111"));
        // The check is asynchronous, so the message and the emptied field are read only once the
        // page is no longer busy.
        ASSERT_TRUE(attendre([this] { return !ecran()->occupe(); }));
        EXPECT_EQ(message(), QStringLiteral("Code PIN incorrect.")) << essai;
        EXPECT_TRUE(champ(QStringLiteral("pin"))->text().isEmpty());
    }
    // The keyboard's submit action validates too.
    taper(champ(QStringLiteral("pin")), QStringLiteral("9753"));
    QTest::keyClick(champ(QStringLiteral("pin")), Qt::Key_Return);
    ASSERT_TRUE(attendre([this] { return phase() == Phase::pret; }));
    EXPECT_TRUE(m_session->derniereActivite().has_value());
}

TEST_F(Pin, CodeOublieRameneALaConnexionSansQuestion)
{
    verrou(QStringLiteral("9753"));
    cliquer(trouver(QStringLiteral("codeOublie")));
    ASSERT_TRUE(attendre([this] { return phase() == Phase::connexion; }));
    EXPECT_FALSE(m_session->estOuverte());
    // Giving up the code removes the PIN and the token along with the session, so the old code
    // cannot open anything later.
    EXPECT_FALSE(attendre(m_session->aUnPin()));
    EXPECT_FALSE(m_coffre->valeurs().contains(QStringLiteral("jeton")));
    EXPECT_NE(trouver(QStringLiteral("seConnecter")), nullptr);
}

TEST_F(Pin, CodeOublieQuandLeCoffreEchoueResteSurLeVerrou)
{
    verrou(QStringLiteral("9753"));
    // The name is the operation, a colon and the key, as the vault builds it. The count of 1 makes
    // the first removal of "code" fail and lets the second click succeed.
    m_coffre->echouer(QStringLiteral("supprimer:code"), 1);
    cliquer(trouver(QStringLiteral("codeOublie")));
    ASSERT_TRUE(attendre([this] { return !message().isEmpty(); }));
    EXPECT_EQ(phase(), Phase::verrouille);
    cliquer(trouver(QStringLiteral("codeOublie")));
    ASSERT_TRUE(attendre([this] { return phase() == Phase::connexion; }));
}

TEST_F(Pin, EchecDuCoffreALaCreationLaissePhaseEtMessage)
{
    creerPin();
    // Only the write of the PIN fails, after both entries have matched, so the page must show a
    // message and stay in creation.
    m_coffre->echouer(QStringLiteral("ecrire:pin"), 1);
    saisir(QStringLiteral("1357"));
    saisir(QStringLiteral("1357"));
    ASSERT_TRUE(attendre([this] { return !message().isEmpty(); }));
    EXPECT_EQ(phase(), Phase::creationPin);
    EXPECT_FALSE(ecran()->occupe());
    // The button must be released as well as the page, or the user could not try again.
    EXPECT_FALSE(trouver<Bouton>(QStringLiteral("valider"))->occupe());
}

TEST_F(Pin, TextesEnAnglaisEtEnSwahili)
{
    sessionStockee(QStringLiteral("{\"id\":\"u1\",\"langue\":\"sw\"}"));
    demarrer(Phase::verrouille);
    EXPECT_EQ(titre(), QStringLiteral("Weka PIN yako"));
    EXPECT_EQ(trouver<QAbstractButton>(QStringLiteral("codeOublie"))->text(), QStringLiteral("Umesahau? Ingia tena"));
    saisir(QStringLiteral("12"));
    EXPECT_EQ(message(), QStringLiteral("PIN lazima iwe na tarakimu 4 hadi 6."));
    // This changes the language in the session alone; the refresh on the next line is what makes
    // the page read it.
    attendre(m_session->mettreAJourUtilisateur(nlohmann::ordered_json::parse(R"({"langue":"en"})")));
    m_fournisseurs->rafraichirProvider().definir(1);
    EXPECT_EQ(titre(), QStringLiteral("Enter your PIN code"));
    // The message already on screen changes language too, without a new entry.
    EXPECT_EQ(message(), QStringLiteral("The PIN must have 4 to 6 digits."));
    EXPECT_EQ(trouver<QAbstractButton>(QStringLiteral("valider"))->text(), QStringLiteral("Confirm"));
}

}
