#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

#include <gtest/gtest.h>

#include "ContexteHttp.h"

#include <sqlite3.h>

namespace
{
using Json = nlohmann::ordered_json;
using Reponse = ServeurLocal::Reponse;
using namespace std::chrono_literals;

const char *const variableBase = "ZENDARO_SYNC_ENFANT_BASE";
const char *const variableOrigine = "ZENDARO_SYNC_ENFANT_ORIGINE";

QString nomArticle(int i)
{
    return QStringLiteral("k-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The cursor the child has committed, read beside it without touching its database.
qint64 curseurEcrit(const QString &chemin)
{
    sqlite3 *db = nullptr;
    qint64 valeur = 0;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT valeur FROM meta WHERE cle = 'curseur'", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            valeur = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return valeur;
}

// Run only as the child process of the test below: synchronises the given database until it is killed.
TEST(SyncInterrompue, Enfant)
{
    if (!qEnvironmentVariableIsSet(variableBase))
        GTEST_SKIP() << "child process of SyncInterrompue.KilledDuringAPull only";
    ContexteHttp c(qEnvironmentVariable(variableOrigine).toStdString(), qEnvironmentVariable(variableBase));
    c.synchroniser();
}

// The process is killed while it pulls: the database holds whole pages with their cursor, and the next run picks
// up from there, so no change is lost or applied twice.
TEST(SyncInterrompue, KilledDuringAPull)
{
    struct Cas {
        const char *nom;
        int changements;
        bool retenirTroisiemePage; // else killed after a delay
        int delaiMs;
    };
    const Cas cas[] = { { "third page held", 3000, true, 0 },
        { "killed at 300 ms", 6000, false, 300 },
        { "killed at 1000 ms", 6000, false, 1000 } };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        ServeurLocal serveur;
        // The demo company's own changes come first in the journal.
        qint64 depart = 0;
        {
            ContexteHttp temoin(serveur);
            ASSERT_TRUE(temoin.synchroniser().complete());
            depart = temoin.meta(QStringLiteral("curseur"))->toLongLong();
        }
        for (int i = 0; i < k.changements; ++i) {
            serveur.ajouterChangement({ { "entite", "article" },
                { "entite_id", nomArticle(i).toStdString() },
                { "action", "upsert" },
                { "donnees", { { "nom", "Article" }, { "nature", "marchandise" }, { "unite_base", "kg" } } } });
        }
        std::shared_ptr<ServeurLocal::Retenue> retenue;
        if (k.retenirTroisiemePage) {
            Reponse normale;
            normale.normale = true;
            serveur.scripter("GET", "sync/pull", normale);
            serveur.scripter("GET", "sync/pull", normale);
            retenue = std::make_shared<ServeurLocal::Retenue>();
            Reponse retenueNormale = normale;
            retenueNormale.retenue = retenue;
            serveur.scripter("GET", "sync/pull", retenueNormale);
        }

        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("interrompue.sqlite"));
        QProcess enfant;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QString::fromUtf8(variableBase), chemin);
        environnement.insert(QString::fromUtf8(variableOrigine), QString::fromStdString(serveur.origine()));
        enfant.setProcessEnvironment(environnement);
        enfant.setStandardOutputFile(QProcess::nullDevice());
        enfant.setStandardErrorFile(QProcess::nullDevice());
        enfant.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=SyncInterrompue.Enfant") });
        ASSERT_TRUE(enfant.waitForStarted(10000));
        if (retenue) {
            ASSERT_TRUE(retenue->attendreArrivee(30s));
            // The third page is asked for while the second is written: killed once that one is stored.
            ASSERT_TRUE(ContexteHttp::attendreQue([&] { return curseurEcrit(chemin) >= 1000; }, 30000));
        } else {
            QThread::msleep(static_cast<unsigned long>(k.delaiMs));
        }
        enfant.kill();
        ASSERT_TRUE(enfant.waitForFinished(10000));
        if (retenue) {
            retenue->liberer();
        }

        ContexteHttp c(serveur, chemin);
        const auto curseur = c.meta(QStringLiteral("curseur"));
        const qint64 position = curseur ? curseur->toLongLong() : 0;
        if (retenue) {
            EXPECT_EQ(position, 1000);
        }
        // Exactly the changes before the stored cursor are there: whole pages, in order.
        const qint64 attendus = std::clamp<qint64>(position - depart, 0, k.changements);
        EXPECT_EQ(c.nombreArticles(QStringLiteral("k-")), attendus) << "cursor " << position;

        serveur.effacerRequetes();
        const BilanSync reprise = c.synchroniser();
        ASSERT_TRUE(reprise.complete()) << reprise.messageErreur().toStdString();
        const auto pulls = serveur.requetes("GET", "sync/pull");
        ASSERT_FALSE(pulls.empty());
        EXPECT_EQ(pulls.front().parametre("curseur").front(), curseur ? curseur->toStdString() : "0");
        EXPECT_EQ(reprise.recues(), depart + k.changements - position);
        EXPECT_EQ(c.nombreArticles(QStringLiteral("k-")), k.changements);
    }
}
}
