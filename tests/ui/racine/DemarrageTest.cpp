#include <QFuture>
#include <QLabel>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include <QCoro/QCoroFuture>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "app.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/acces/EcranCoffreIndisponible.h"
#include "ui/racine/OrvaneStockApp.h"

using namespace std::chrono_literals;

namespace
{

// The vault start-up owns, over the test's in-memory one; while `retenue` is unfinished every operation waits, as a
// secret store that does not answer (its prompt left open, a daemon that hangs).
class CoffreDuTest final : public CoffreSecurise
{
public:
    CoffreDuTest(CoffreMemoire &memoire, std::shared_ptr<QPromise<void>> retenue)
        : m_memoire(memoire)
        , m_retenue(std::move(retenue))
    {
    }
    ~CoffreDuTest() override = default;
    Q_DISABLE_COPY_MOVE(CoffreDuTest)

    QCoro::Task<std::optional<QString>> lire(QString cle) override
    {
        co_await attendreReponse();
        co_return co_await m_memoire.lire(std::move(cle));
    }
    QCoro::Task<> ecrire(QString cle, QString valeur) override
    {
        co_await attendreReponse();
        co_await m_memoire.ecrire(std::move(cle), std::move(valeur));
    }
    QCoro::Task<> supprimer(QString cle) override
    {
        co_await attendreReponse();
        co_await m_memoire.supprimer(std::move(cle));
    }

private:
    QCoro::Task<> attendreReponse()
    {
        if (!m_retenue)
            co_return;
        QFuture<void> reponse = m_retenue->future();
        co_await reponse;
    }

    CoffreMemoire &m_memoire;
    std::shared_ptr<QPromise<void>> m_retenue;
};

class Demarrage : public ::testing::Test
{
protected:
    Demarrage()
    {
        // A stored session: none of it may be cleared.
        m_memoire.poser(QStringLiteral("appareil_uid"), QStringLiteral("9b2f0c1e-0000-4000-8000-000000000001"));
        m_memoire.poser(QStringLiteral("code"), QStringLiteral("demo"));
        m_memoire.poser(QStringLiteral("jeton"), QStringLiteral("j"));
        m_memoire.poser(QStringLiteral("pin"), QStringLiteral("c2VsOnNlbA==:Y2xlZg=="));
        m_memoire.echouerSur(QStringLiteral("lire:jeton"));
        m_retenue->start();
    }
    ~Demarrage() override
    {
        // Nothing may stay suspended in the vault.
        if (!m_retenue->future().isFinished())
            m_retenue->finish();
    }

    Application &demarrer(bool muet)
    {
        m_application =
            std::make_unique<Application>(std::make_unique<CoffreDuTest>(m_memoire, muet ? m_retenue : nullptr), 50ms);
        m_prete = std::make_unique<QSignalSpy>(m_application.get(), &Application::racinePrete);
        m_application->resize(800, 600);
        m_application->demarrer();
        m_application->show();
        return *m_application;
    }
    [[nodiscard]] QString texte(const char *nom) const
    {
        auto *label = m_application->pageCoffre()->findChild<QLabel *>(QString::fromLatin1(nom));
        return label ? label->text() : QString();
    }
    void verifierEchec()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return m_application->pageCoffre()
                && m_application->pageCoffre()->etat() == EcranCoffreIndisponible::Etat::Echec;
        }));
        EXPECT_EQ(texte("titreVide"), QStringLiteral("Trousseau du système indisponible"));
        EXPECT_EQ(texte("messageVide"),
            QStringLiteral("Zendaro garde votre session dans le trousseau du système pour la protéger, et n'a pas pu "
                           "l'ouvrir. Activez-le : ouvrez une session de bureau qui en fournit un (GNOME Keyring ou "
                           "KWallet) et déverrouillez-le, puis relancez Zendaro. Rien n'a été effacé."));
        EXPECT_TRUE(m_application->prete());
        EXPECT_EQ(m_application->racine(), nullptr);
        EXPECT_EQ(m_prete->count(), 1);
        // The stored session is all there.
        EXPECT_EQ(m_memoire.valeurs().size(), 4);
        EXPECT_FALSE(m_memoire.journal().join(u' ').contains(QStringLiteral("supprimer")));
    }

    CoffreMemoire m_memoire;
    std::shared_ptr<QPromise<void>> m_retenue = std::make_shared<QPromise<void>>();
    std::unique_ptr<Application> m_application;
    std::unique_ptr<QSignalSpy> m_prete;
};

// A secret store that refuses at once: the window explains, in place of a process that ends unseen.
TEST_F(Demarrage, UnCoffreQuiRefuseLaFenetreExpliqueCommentLActiver)
{
    demarrer(false);
    verifierEchec();
}

// A secret store that does not answer: past the delay the window says what it waits for, then why it stopped.
TEST_F(Demarrage, UnCoffreMuetLaFenetreLeDitApresLeDelaiPuisSonRefus)
{
    demarrer(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_application->pageCoffre() != nullptr; }));
    EXPECT_EQ(m_application->pageCoffre()->etat(), EcranCoffreIndisponible::Etat::Attente);
    EXPECT_EQ(texte("titreVide"), QStringLiteral("En attente du trousseau du système"));
    EXPECT_TRUE(texte("messageVide").contains(QStringLiteral("S'il vous demande de le déverrouiller, faites-le")));
    EXPECT_EQ(m_prete->count(), 1);
    m_retenue->finish();
    verifierEchec();
}

// The environment variable for one test.
class Variable
{
public:
    Variable(const char *nom, const QByteArray &valeur)
        : m_nom(nom)
        , m_avant(qgetenv(nom))
    {
        qputenv(nom, valeur);
    }
    ~Variable()
    {
        qputenv(m_nom, m_avant);
    }
    Q_DISABLE_COPY_MOVE(Variable)

private:
    const char *m_nom;
    QByteArray m_avant;
};

// A secret store that answers after the delay (its user unlocked it): the application goes on in place of the page.
TEST_F(Demarrage, UnCoffreQuiRepondApresLeDelaiLaissePlaceALApplication)
{
    // The local database goes into this home's documents folder.
    QTemporaryDir maison;
    const Variable home("HOME", maison.path().toUtf8());
    m_memoire.retirerEchec(QStringLiteral("lire:jeton"));
    demarrer(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_application->pageCoffre() != nullptr; }));
    m_retenue->finish();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_application->racine() != nullptr; }));
    EXPECT_EQ(m_application->pageCoffre(), nullptr);
    EXPECT_EQ(m_prete->count(), 2);
    EXPECT_EQ(m_application->racine()->navigateur()->premierePage()->objectName(), QStringLiteral("verrou"));
    EXPECT_EQ(m_memoire.valeurs().value(QStringLiteral("jeton")), QStringLiteral("j"));
    m_application.reset();
    OrvaneStockApp::definirFabriqueEcran(nullptr);
}

}
