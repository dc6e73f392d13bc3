#include <QLabel>

#include "EnvironnementAcces.h"
#include "StockageAbime.h"
#include "ui/ecrans/acces/EcranConnexion.h"
#include "ui/ecrans/acces/EcranPin.h"
#include "ui/ecrans/accueil/FabriqueAccueil.h"
#include "ui/widgets/LigneListe.h"

namespace
{

using stockage_abime::Dommage;

// The application from its root view, with the access screens and the home screen, over a store file damaged before
// it starts.
class StockageIllisible : public EnvironnementAcces
{
protected:
    void SetUp() override
    {
        m_coffre = &avecCoffre(std::make_unique<CoffreCapricieux>());
        m_session = &session();
    }

    void abimer(Dommage dommage)
    {
        stockage_abime::creerAbime(cheminBase(), dommage);
        m_octets = stockage_abime::octets(cheminBase());
    }

    void demarrerAvecAccueil(Phase depart)
    {
        for (auto it = m_cles.cbegin(); it != m_cles.cend(); ++it)
            m_coffre->poser(it.key(), it.value());
        attendre(m_session->charger());
        surcharges().phaseDepart = depart;
        m_fournisseurs = &fournisseurs();
        OrvaneStockApp::definirFabriqueEcran(fabriqueAcces(fabriqueAccueil(nullptr)));
        m_racine = &application();
        m_racine->resize(440, 1100);
        m_racine->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_racine));
    }

    [[nodiscard]] QString premierePage() const
    {
        return m_racine->navigateur()->premierePage()->objectName();
    }
    [[nodiscard]] QString texteIllisible() const
    {
        auto *message = m_racine->navigateur()->premierePage()->findChild<QLabel *>(QStringLiteral("messageVide"));
        return message ? message->text() : QString();
    }
    // Every text the window shows: none may claim that the store's data were read.
    [[nodiscard]] QStringList textesVisibles() const
    {
        QStringList textes;
        for (auto *label : m_racine->findChildren<QLabel *>()) {
            if (label->isVisible())
                textes << label->text();
        }
        return textes;
    }

    QByteArray m_octets;
};

struct CasIllisible {
    const char *nom;
    Dommage dommage;
    const char *langue;
    const char *attendu; // the start of the sentence, in the user's language
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasIllisible &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class AuDemarrage : public StockageIllisible, public ::testing::WithParamInterface<CasIllisible>
{
};

// A stored session on a damaged store: the application says that the data cannot be read, that nothing was erased
// and where the file is, before and after the PIN, instead of a home screen claiming everything was sent.
TEST_P(AuDemarrage, LaFenetreDitQueLesDonneesNePeuventEtreLuesEtOuEstLeFichier)
{
    const CasIllisible &cas = GetParam();
    abimer(cas.dommage);
    sessionStockee(QStringLiteral("{\"id\":\"u1\",\"langue\":\"%1\"}").arg(QString::fromLatin1(cas.langue)));
    m_cles.insert(QStringLiteral("pin"), QStringLiteral("c2VsOnNlbA==:Y2xlZg=="));
    demarrerAvecAccueil(Phase::verrouille);
    ASSERT_TRUE(attendre([this] { return premierePage() == QStringLiteral("stockageIllisible"); }))
        << premierePage().toStdString();
    const QString chemin = QDir::toNativeSeparators(QFileInfo(cheminBase()).absoluteFilePath());
    EXPECT_TRUE(texteIllisible().startsWith(QString::fromUtf8(cas.attendu))) << texteIllisible().toStdString();
    EXPECT_TRUE(texteIllisible().endsWith(chemin)) << texteIllisible().toStdString();

    // The PIN accepted: the home screen does not replace it.
    m_fournisseurs->phaseProvider().deverrouille();
    EXPECT_EQ(premierePage(), QStringLiteral("stockageIllisible"));
    EXPECT_EQ(m_racine->findChild<QWidget *>(QStringLiteral("TableauAccueil")), nullptr);
    const QString textes = textesVisibles().join(u'|');
    for (const char *faux : { "Synchronisé", "Synced", "Tout est envoyé", "Everything sent", "0 FC" })
        EXPECT_FALSE(textes.contains(QString::fromUtf8(faux))) << faux;

    fermerFenetre();
    EXPECT_EQ(stockage_abime::octets(cheminBase()), m_octets);
}

INSTANTIATE_TEST_SUITE_P(Acces,
    AuDemarrage,
    ::testing::Values(CasIllisible{ "tronque",
                          Dommage::Tronque,
                          "fr",
                          "Les données de cet appareil ne peuvent pas être lues. Rien n'a été effacé : le fichier est "
                          "toujours ici : " },
        CasIllisible{ "enTeteEnAnglais",
            Dommage::EnTete,
            "en",
            "The data on this device cannot be read. Nothing was erased: the file is still here: " },
        CasIllisible{ "pageEnSwahili",
            Dommage::Page,
            "sw",
            "Data za kifaa hiki haziwezi kusomwa. Hakuna kilichofutwa: faili bado iko hapa: " }),
    [](const auto &info) { return std::string(info.param.nom); });

// A login on a file that is not a database: refused before any request, with the same sentence.
TEST_F(StockageIllisible, UneConnexionDitLaMemeChoseEtNeLaissePasDeSession)
{
    abimer(Dommage::EnTete);
    demarrerAvecAccueil(Phase::connexion);
    auto *ecran = qobject_cast<EcranConnexion *>(m_racine->navigateur()->premierePage());
    ASSERT_NE(ecran, nullptr);
    taper(champ(QStringLiteral("code")), QString::fromLatin1(Demo::code));
    taper(champ(QStringLiteral("identifiant")), QString::fromLatin1(Demo::proprietaireIdentifiant));
    taper(champ(QStringLiteral("motDePasse")), QString::fromLatin1(Demo::proprietaireMotDePasse));
    cliquer(trouver(QStringLiteral("seConnecter")));
    ASSERT_TRUE(attendre([&] { return !message().isEmpty() && !ecran->chargement(); }));
    EXPECT_EQ(message(),
        QStringLiteral("Les données de cet appareil ne peuvent pas être lues. Rien n'a été effacé : le fichier est "
                       "toujours ici : ")
            + QDir::toNativeSeparators(QFileInfo(cheminBase()).absoluteFilePath()));
    EXPECT_EQ(phase(), Phase::connexion);
    EXPECT_EQ(requetes("POST", "auth/connexion"), 0U);
    EXPECT_FALSE(m_session->estOuverte());
    // What was typed stays.
    EXPECT_EQ(champ(QStringLiteral("identifiant"))->text(), QString::fromLatin1(Demo::proprietaireIdentifiant));
    fermerFenetre();
    EXPECT_EQ(stockage_abime::octets(cheminBase()), m_octets);
}

}
