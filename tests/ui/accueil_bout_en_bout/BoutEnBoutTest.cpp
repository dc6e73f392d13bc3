/*
 * Drives the whole application against a local server: sign-in, choice of a PIN, first
 * synchronisation, home screen, "Plus" page, then a synchronisation started by hand. SetUp()
 * assembles the services and the window, and TearDown() takes them apart in the opposite order.
 * The test follows the phase from connexion to creationPin to pret and waits for each before
 * touching the next page, because trouver() searches only the page currently shown.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "ImpressionQt.h"
#include "ServeurLocal.h"
#include "config.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/ecrans/accueil/BarreNavigation.h"
#include "ui/ecrans/accueil/EcranAccueil.h"
#include "ui/ecrans/accueil/FabriqueAccueil.h"
#include "ui/ecrans/plus/PagePlus.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"
#include "ui/widgets/LigneListe.h"

namespace
{

using Demo = ServeurLocal::Demo;

// The application wired as at start-up (access screens, then the home screen), over a temporary database, an
// in-memory vault and the local company server; the window is a real one of the size the host opens.
class BoutEnBout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server's address is set before any service is built, so that none can start with
        // another one.
        ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(m_serveur.origine())));
        Surcharges s;
        s.base = Base::surFichier(m_dossier.filePath(Base::nomFichier));
        s.coffre = std::make_unique<CoffreMemoire>();
        // The session is built on the vault itself. Moving the services afterwards moves only the
        // owning pointer, so the vault keeps its address.
        s.session = std::make_unique<Session>(*s.coffre);
        ::attendre(s.session->charger());
        s.phaseDepart = Phase::connexion;
        s.connectivite = std::make_unique<ConnectiviteFactice>(true);
        // The services now belong to m_fournisseurs; s must not be used after this.
        m_fournisseurs = std::make_unique<Fournisseurs>(std::move(s));
        Fournisseurs &f = *m_fournisseurs;
        // The factory belongs to the class, not to one window, so it is set before the window is
        // built and removed in TearDown().
        OrvaneStockApp::definirFabriqueEcran(fabriqueAcces(fabriqueAccueil(nullptr)));
        m_racine = std::make_unique<OrvaneStockApp>(f);
        // Above the 1200 pixels from which the rail is extended, as the test expects.
        m_racine->resize(1366, 820);
        m_racine->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_racine.get()));
    }

    void TearDown() override
    {
        // The window goes first, since it was built on the services. The factory and the server's
        // address are global and are cleared so that they do not reach another test.
        m_racine.reset();
        m_fournisseurs.reset();
        OrvaneStockApp::definirFabriqueEcran(nullptr);
        Config::retirerOrigineLocale();
    }

    // Null when the current page has no such widget. The result should not be kept across a change
    // of page.
    template <class W = QWidget> W *trouver(const char *nom) const
    {
        return m_racine->navigateur()->pageCourante()->findChild<W *>(QString::fromLatin1(nom));
    }
    // A missing field records a failure and leaves only this helper; the test itself goes on to
    // its next step.
    static void taper(QLineEdit *champ, const char *texte)
    {
        ASSERT_NE(champ, nullptr);
        champ->setFocus();
        QTest::keyClicks(champ, QString::fromUtf8(texte));
    }
    static void cliquer(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    Phase phase() const
    {
        return m_fournisseurs->phaseProvider().phase();
    }

    // Members are destroyed in reverse order, so the server and the temporary folder outlast the
    // services that use them.
    ServeurLocal m_serveur;
    QTemporaryDir m_dossier;
    std::unique_ptr<Fournisseurs> m_fournisseurs;
    std::unique_ptr<OrvaneStockApp> m_racine;
};

TEST_F(BoutEnBout, ConnexionPinPremiereSynchroPuisAccueilEtPagePlus)
{
    ASSERT_EQ(phase(), Phase::connexion);
    taper(trouver<QLineEdit>("code"), Demo::code);
    taper(trouver<QLineEdit>("identifiant"), Demo::proprietaireIdentifiant);
    taper(trouver<QLineEdit>("motDePasse"), Demo::proprietaireMotDePasse);
    cliquer(trouver("seConnecter"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::creationPin; }, 15000));

    // The PIN is asked twice, to choose it and to confirm it, so both rounds type the same digits.
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return trouver<QLineEdit>("pin") != nullptr; }, 5000));
        // The field is looked up again and emptied on each round, so that digits left from the
        // first cannot add to the second.
        trouver<QLineEdit>("pin")->clear();
        taper(trouver<QLineEdit>("pin"), "2468");
        cliquer(trouver("valider"));
    }
    // The longest wait of the test, because the first synchronisation takes place before this
    // phase.
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::pret; }, 30000));

    auto *accueil = qobject_cast<EcranAccueil *>(m_racine->navigateur()->premierePage());
    ASSERT_NE(accueil, nullptr);
    EXPECT_TRUE(accueil->railAffiche());
    EXPECT_TRUE(accueil->rail()->etendu());
    // The demo company is a workshop and its owner may produce: production instead of movements.
    EXPECT_EQ(accueil->rail()->libelles(),
        QStringList({ QStringLiteral("Accueil"),
            QStringLiteral("Caisse"),
            QStringLiteral("Production"),
            QStringLiteral("Produits"),
            QStringLiteral("Plus") }));
    // The first synchronisation brought the profile: rights, agencies and the rate.
    Base &base = m_fournisseurs->baseProvider();
    // Read straight from the database: the date must already be stored when the application
    // becomes ready.
    EXPECT_TRUE(::attendre(base.lireMeta(QStringLiteral("derniere_synchro"))).has_value());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_fournisseurs->agenceCouranteProvider().valeurOu(std::nullopt).has_value(); }, 10000));
    // The home screen's own first-frame synchronisation ran too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accueil->derniereTentative().has_value(); }, 10000));

    cliquer(accueil->rail()->bouton(4));
    auto *plus = qobject_cast<PagePlus *>(accueil->page());
    ASSERT_NE(plus, nullptr);
    // The rate entry shows that the company's currencies have arrived; only then is the list
    // copied for the checks below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plus->entrees().contains(QStringLiteral("taux")); }, 10000));
    const QStringList entrees = plus->entrees();
    // The movements are expected here because production has taken their tab in the rail.
    for (const char *nom : { "ventes", "stock", "clients", "mouvements", "statistiques", "synchronisation", "profil" })
        EXPECT_TRUE(entrees.contains(QString::fromLatin1(nom))) << nom;
    auto *agence = plus->findChild<QLabel *>(QStringLiteral("nomAgence"));
    ASSERT_NE(agence, nullptr);
    EXPECT_FALSE(agence->text().isEmpty());
    auto *synchronisation = plus->findChild<LigneListe *>(QStringLiteral("synchronisation"));
    ASSERT_NE(synchronisation, nullptr);
    EXPECT_EQ(synchronisation->contenu().badge, QStringLiteral("À jour"));

    // A narrow window: the bottom bar, the page made anew.
    m_racine->resize(720, 820);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accueil->barre()->isVisible(); }, 5000));
    EXPECT_FALSE(accueil->rail()->isVisible());
    // The page is asked for again instead of reusing the pointer taken before the resize, and its
    // entries are waited for once more.
    plus = qobject_cast<PagePlus *>(accueil->page());
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plus->entrees().isEmpty(); }, 5000));

    cliquer(plus->findChild<QToolButton *>(QStringLiteral("ouvrirSynchro")));
    ASSERT_EQ(m_racine->navigateur()->pageCourante()->objectName(), QStringLiteral("EcranSynchro"));
    cliquer(trouver("synchroniser"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Searched on each try, and its visibility is checked too, since a hidden label does
            // not count as a result.
            auto *resultat = trouver<QLabel>("resultat");
            return resultat && resultat->isVisible();
        },
        15000));
    // Only the beginning is compared; what follows depends on what was exchanged.
    EXPECT_TRUE(trouver<QLabel>("resultat")->text().startsWith(QStringLiteral("Synchronisation terminée : ")));
}

}
