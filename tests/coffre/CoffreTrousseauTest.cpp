/*
 * Exercises the platform vault against a real keyring daemon, first directly and then through the
 * session built on it. Suite setup starts one process tree holding a private bus and the daemon,
 * reads the bus address from its output and exports it to the test process. The tests then share
 * that daemon, so what one leaves in the keyring is visible to the next. Each asynchronous call
 * goes through attendre, which runs the event loop and rethrows the task's exception.
 */
#include "plateforme/coeur/CoffreTrousseau.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "donnees/session/Session.h"

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace
{

// The real platform store, inside a private D-Bus session with an unlocked keyring daemon whose files live in a
// temporary HOME: nothing touches the machine's own keyring.
class CoffreTrousseauTest : public ::testing::Test
{
protected:
    static inline std::unique_ptr<QTemporaryDir> maison;
    static inline std::unique_ptr<QProcess> session;

    static void SetUpTestSuite()
    {
        maison = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(maison->isValid());
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(u"HOME"_s, maison->path());
        environnement.insert(u"XDG_RUNTIME_DIR"_s, maison->path());
        environnement.insert(u"XDG_DATA_HOME"_s, maison->path() + u"/donnees"_s);
        // Without the inherited address, the shell can only print the new bus's own, or an empty
        // line that the check below rejects.
        environnement.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);

        session = std::make_unique<QProcess>();
        session->setProcessEnvironment(environnement);
        // The session lives as long as "cat" reads its input; closing it ends the bus and with it the daemon.
        session->start(u"dbus-run-session"_s,
            { u"--"_s,
                u"sh"_s,
                u"-c"_s,
                u"echo \"$DBUS_SESSION_BUS_ADDRESS\"; printf essai | gnome-keyring-daemon --unlock "
                u"--components=secrets >/dev/null 2>&1; echo pret; exec cat >/dev/null"_s });
        ASSERT_TRUE(session->waitForStarted(10'000)) << "dbus-run-session is missing";
        QByteArray sortie;
        // Output may arrive in pieces, so it accumulates until the marker shows. The 20 seconds
        // bound each wait, not the whole loop; a timeout or an early exit ends it and the
        // assertion prints what came.
        while (!sortie.contains("pret\n") && session->waitForReadyRead(20'000))
            sortie += session->readAllStandardOutput();
        ASSERT_TRUE(sortie.contains("pret\n")) << sortie.toStdString();
        const QByteArray adresse = sortie.left(sortie.indexOf('\n'));
        ASSERT_FALSE(adresse.isEmpty());
        // The vaults are built later, one per test, so they see these values.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adresse);
        qputenv("HOME", maison->path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", maison->path().toUtf8());
    }

    static void TearDownTestSuite()
    {
        // Null when setup stopped at the temporary directory check.
        if (session) {
            session->closeWriteChannel();
            if (!session->waitForFinished(10'000))
                session->kill();
            session->waitForFinished(5'000);
        }
        // The process goes before the directory that holds its files.
        session.reset();
        maison.reset();
    }

    // Built anew for each test, but over the same keyring: both tests use the key "jeton" and
    // leave it absent, which the first read below relies on in either order.
    CoffreTrousseau coffre{ u"zendaro-essai"_s };
};

TEST_F(CoffreTrousseauTest, WritesReadsReplacesAndDeletes)
{
    const QString cle = u"jeton"_s;
    EXPECT_EQ(attendre(coffre.lire(cle)), std::nullopt);

    const QString valeur = u"{\"nom\":\"Boutique Ndeye ✓\",\"couleurs\":[\"#2563EB\"]}"_s;
    attendre(coffre.ecrire(cle, valeur));
    EXPECT_EQ(attendre(coffre.lire(cle)), valeur);

    attendre(coffre.ecrire(cle, u"autre"_s));
    EXPECT_EQ(attendre(coffre.lire(cle)), u"autre"_s);

    // Entries are kept per key and per service.
    CoffreTrousseau voisin(u"zendaro-voisin"_s);
    EXPECT_EQ(attendre(voisin.lire(cle)), std::nullopt);
    EXPECT_EQ(attendre(coffre.lire(u"code"_s)), std::nullopt);

    attendre(coffre.supprimer(cle));
    EXPECT_EQ(attendre(coffre.lire(cle)), std::nullopt);
    EXPECT_NO_THROW(attendre(coffre.supprimer(cle))); // absent: nothing happens
}

TEST_F(CoffreTrousseauTest, ASessionSurvivesARestart)
{
    {
        // The scope destroys this session, so the next one can only know what reached the vault.
        Session session(coffre);
        attendre(session.charger());
        attendre(session.ouvrir(u"demo"_s, Json::parse(R"({"token": "t-1", "prefixe": "K7", "utilisateur": {"id": "u1"},
                                                "entreprise": {"devise_principale": "CDF"}})")));
        attendre(session.definirPin(u"2468"_s));
    }
    Session relue(coffre);
    attendre(relue.charger());
    EXPECT_TRUE(relue.estOuverte());
    EXPECT_EQ(relue.jeton(), u"t-1"_s);
    // A missing key yields "", which fails the comparison.
    EXPECT_EQ(relue.entreprise().value("devise_principale", ""), "CDF");
    EXPECT_TRUE(attendre(relue.verifierPin(u"2468"_s)));
    attendre(relue.fermer());
    EXPECT_FALSE(attendre(relue.aUnPin()));
    EXPECT_EQ(attendre(coffre.lire(u"jeton"_s)), std::nullopt);
}

}
