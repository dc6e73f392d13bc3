/*
 * Runs TransportQt over loopback against servers built inside the tests: raw Qt servers for timing
 * and TLS, and ServeurLocal for scripted answers. The common path is server first, then a
 * transport with its delays and perhaps size limits, then a request from requete() whose result
 * attendre() either returns or throws. The tests pin down which limit ends a request, which
 * exception comes out, and what the server saw or the output device holds afterwards. Servers,
 * files and buffers are locals that must stay alive until attendre() is done.
 */
#include "donnees/api/TransportQt.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "ServeurLocal.h"
#include "donnees/api/ErreurApi.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace
{

// A bare GET with no body, headers or output device; tests that need more change the returned
// value before sending it.
RequeteHttp requete(const QString &url)
{
    RequeteHttp r;
    r.methode = "GET";
    r.url = QUrl(url);
    return r;
}

QString adresse(const QString &schema, quint16 port)
{
    return schema + u"://127.0.0.1:"_s + QString::number(port) + u"/api/v1/moi"_s;
}

// A server that accepts connections and never says a word.
struct ServeurMuet {
    QTcpServer serveur;
    // The accepted sockets are children of the server, which deletes them; this list only refers
    // to them and must not free them.
    QList<QTcpSocket *> connexions;

    ServeurMuet()
    {
        // No port is given, so the system picks a free one and tests read it back with
        // serverPort().
        serveur.listen(QHostAddress::LocalHost);
        QObject::connect(&serveur, &QTcpServer::newConnection, &serveur, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it returns null.
            while (auto *socket = serveur.nextPendingConnection())
                connexions.append(socket);
        });
    }
};

TEST(TransportQt, ATlsConnectionThatNeverGetsReadyHitsTheConnectLimit)
{
    ServeurMuet muet;
    // The TCP connection itself succeeds here; what never comes is the server's half of the TLS
    // handshake. The first delay, 300 ms, must therefore cover the handshake too. The second, 20 s
    // of inactivity, is too long to be what ends this request before the 5 s ceiling checked
    // below.
    TransportQt transport(DelaisHttp{ 300ms, 20s });
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_THROW(attendre(transport.envoyer(requete(adresse(u"https"_s, muet.serveur.serverPort())))), ErreurReseau);
    // The floor sits 50 ms under the limit so that a timer firing slightly early does not fail the
    // test.
    EXPECT_GE(chrono.elapsed(), 250);
    EXPECT_LT(chrono.elapsed(), 5000);
}

TEST(TransportQt, ASlowButLiveAnswerIsNotCutByTheInactivityLimit)
{
    // The head comes after 300 ms, then the body two bytes at a time, 300 ms apart: each silence is well under the
    // 1.2 s limit (loaded machines, sanitizers), the whole answer about twice as long.
    QTcpServer serveur;
    ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost));
    QList<QByteArray> morceaux{ "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 13\r\n"
                                "Connection: close\r\n\r\n" };
    const QByteArray corps = "{\"lent\":true}";
    // The 13 bytes give seven pieces, the last holding one byte. With the head that makes eight
    // writes 300 ms apart, about 2.4 s in all.
    for (qsizetype i = 0; i < corps.size(); i += 2)
        morceaux.append(corps.mid(i, 2));
    QObject::connect(&serveur, &QTcpServer::newConnection, &serveur, [&serveur, morceaux] {
        auto *socket = serveur.nextPendingConnection();
        auto *minuterie = new QTimer(socket);
        // The position is shared because the timer's lambda is const and keeps its captures
        // unchanged between calls; the pointer lets each tick advance the same counter.
        auto suivant = std::make_shared<qsizetype>(0);
        QObject::connect(minuterie, &QTimer::timeout, socket, [socket, minuterie, suivant, morceaux] {
            socket->write(morceaux.at((*suivant)++));
            minuterie->setInterval(300);
            if (*suivant == morceaux.size()) {
                minuterie->stop();
                // disconnectFromHost() closes only once pending bytes are written, so the last
                // piece still reaches the client.
                socket->disconnectFromHost();
            }
        });
        minuterie->start(300);
    });

    TransportQt transport(DelaisHttp{ 5s, 1200ms });
    QElapsedTimer chrono;
    chrono.start();
    const ReponseHttp resultat = attendre(transport.envoyer(requete(adresse(u"http"_s, serveur.serverPort()))));
    // Running past 1.2 s and still succeeding shows that the limit applies to each silence and not
    // to the whole answer.
    EXPECT_GT(chrono.elapsed(), 1200);
    EXPECT_EQ(resultat.statut, 200);
    EXPECT_EQ(resultat.corps, corps);
}

TEST(TransportQt, ACertificateErrorIsNeverIgnored)
{
    // A self-signed certificate made for this test only.
    QTemporaryDir dossier;
    const QString cle = dossier.filePath(u"cle.pem"_s);
    const QString certificat = dossier.filePath(u"certificat.pem"_s);
    QProcess openssl;
    // The key and the certificate land in the temporary directory and vanish with it. "-nodes"
    // leaves the key unencrypted, so QSslKey can read it below without a passphrase.
    openssl.start(u"openssl"_s,
        { u"req"_s,
            u"-x509"_s,
            u"-newkey"_s,
            u"rsa:2048"_s,
            u"-nodes"_s,
            u"-keyout"_s,
            cle,
            u"-out"_s,
            certificat,
            u"-days"_s,
            u"2"_s,
            u"-subj"_s,
            u"/CN=127.0.0.1"_s });
    // False covers both a program that could not start and one still running after 30 s.
    ASSERT_TRUE(openssl.waitForFinished(30'000)) << "openssl is missing";
    ASSERT_EQ(openssl.exitCode(), 0);
    QFile fichierCle(cle);
    QFile fichierCertificat(certificat);
    ASSERT_TRUE(fichierCle.open(QIODevice::ReadOnly) && fichierCertificat.open(QIODevice::ReadOnly));

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(fichierCle.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(fichierCertificat.readAll()));
    QSslServer serveur;
    serveur.setSslConfiguration(configuration);
    ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost));
    int requetesLues = 0;
    // With QSslServer a socket joins the pending queue only after its handshake, so the loop sees
    // encrypted connections ready to be read.
    QObject::connect(&serveur, &QTcpServer::pendingConnectionAvailable, &serveur, [&serveur, &requetesLues] {
        while (auto *socket = serveur.nextPendingConnection()) {
            QObject::connect(socket, &QIODevice::readyRead, socket, [socket, &requetesLues] {
                socket->readAll();
                ++requetesLues;
                // A valid 200 answer: if the request did get through, the transport would have a
                // normal response to return and the expected exception would be missing.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
            });
        }
    });

    TransportQt transport(DelaisHttp{ 5s, 5s });
    EXPECT_THROW(attendre(transport.envoyer(requete(adresse(u"https"_s, serveur.serverPort())))), ErreurReseau);
    EXPECT_EQ(requetesLues, 0); // the request never left over the untrusted connection
}

// ---- Answers past their size limit, from the local server's made bodies (never held whole there either).

constexpr qint64 Mio = 1024 * 1024;
// What may be on its way once the client stops reading: the loopback connection's buffers on both sides and the
// reply's read buffer. Far below the bodies sent.
constexpr qint64 enRoute = 24 * Mio;

struct CasVolumineux {
    const char *nom;
    int statut;
    // Counted in bytes, whether or not the length is announced to the client.
    qint64 taille; // of the body
    bool annoncee; // with a Content-Length
    bool versFichier; // RequeteHttp::sortie set
    bool complet; // the whole answer is expected (else ReponseTropVolumineuse)
    const char *methode = "GET"; // a POST goes with a body, which Qt starts sending from the event loop
};

// GoogleTest finds this by its name and argument type, and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CasVolumineux &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class ReponseVolumineuse : public ::testing::TestWithParam<CasVolumineux>
{
};

TEST_P(ReponseVolumineuse, SArretePasseSaLimiteSansLaGarderEnMemoire)
{
    const CasVolumineux &cas = GetParam();
    ServeurLocal serveur;
    const std::string debut = R"({"changements":[)";
    const std::string motif = R"({"entite":"article","entite_id":"a","action":"upsert","donnees":{"nom":"x"}},)";
    // Shared with the scripted reply so that the test can still read the count of sent bytes after
    // the request has failed.
    auto flux = std::make_shared<ServeurLocal::Flux>(debut, motif, cas.taille, cas.annoncee);
    ServeurLocal::Reponse reponse = ServeurLocal::Reponse::enFlux(flux);
    reponse.statut = cas.statut;
    serveur.scripter(cas.methode, "sync/pull", reponse);

    // Up to 1 MiB may be kept in memory and up to 4 MiB may go to an output device.
    TransportQt transport(DelaisHttp{ 5s, 20s }, LimitesHttp{ 1 * Mio, 4 * Mio });
    RequeteHttp r = requete(QString::fromStdString(serveur.origine()) + u"/api/v1/sync/pull"_s);
    r.methode = cas.methode;
    if (r.methode == "POST") {
        r.corps = R"({"operations":[]})";
        r.poserEntete("Content-Type", "application/json");
    }
    QTemporaryFile fichier;
    ASSERT_TRUE(fichier.open());
    if (cas.versFichier)
        r.sortie = &fichier;
    // The larger limit needs both an output device and status 200. An error answer keeps the 1 MiB
    // limit even when sortie is set, as in the 500 case.
    const qint64 limite = cas.versFichier && cas.statut == 200 ? 4 * Mio : 1 * Mio;

    if (cas.complet) {
        const ReponseHttp resultat = attendre(transport.envoyer(std::move(r)));
        EXPECT_EQ(resultat.statut, cas.statut);
        // The bytes went to the output device, so the in-memory body stays empty.
        EXPECT_TRUE(resultat.corps.isEmpty());
        fichier.flush();
        EXPECT_EQ(fichier.size(), cas.taille);
        fichier.seek(0);
        EXPECT_EQ(fichier.read(qint64(debut.size())).toStdString(), debut);
        return;
    }
    EXPECT_THROW(attendre(transport.envoyer(std::move(r))), ReponseTropVolumineuse);
    // The client stopped reading near its limit: the rest of the body never left the server.
    EXPECT_LT(flux->envoyes.load(), limite + enRoute) << "of " << cas.taille;
    fichier.flush();
    // Without an output device the file must stay empty; with one, it may hold a partial body but
    // never more than the limit.
    EXPECT_LE(fichier.size(), cas.versFichier ? limite : 0);
}

// The one complete case is 3 MiB to a file: above the memory limit, below the file limit, so it
// passes only if the file limit is the one applied. The names become test name suffixes, which
// must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(TransportQt,
    ReponseVolumineuse,
    ::testing::Values(CasVolumineux{ "sansFinSansLongueur", 200, 96 * Mio, false, false, false },
        CasVolumineux{ "longueurAnnonceeTropGrande", 200, 96 * Mio, true, false, false },
        CasVolumineux{ "erreurAuCorpsSansFin", 500, 96 * Mio, false, true, false },
        CasVolumineux{ "fichierPlusGrandQuUneReponseEcritEnEntier", 200, 3 * Mio, false, true, true },
        CasVolumineux{ "fichierAuDelaDeSaLimite", 200, 96 * Mio, false, true, false },
        CasVolumineux{ "reponseSansFinAUnEnvoi", 200, 96 * Mio, false, false, false, "POST" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(TransportQt, AnOutputThatRefusesAWriteEndsTheRequestWithItsError)
{
    ServeurLocal serveur;
    serveur.scripter("GET", "mouvements/export", ServeurLocal::Reponse::octets("%PDF-1.4", "application/pdf"));
    TransportQt transport(DelaisHttp{ 5s, 20s });
    RequeteHttp r = requete(QString::fromStdString(serveur.origine()) + u"/api/v1/mouvements/export"_s);
    // A read-only buffer refuses every write, so the failure comes from the output device while
    // the server's answer is perfectly valid.
    QBuffer lectureSeule;
    ASSERT_TRUE(lectureSeule.open(QIODevice::ReadOnly));
    r.sortie = &lectureSeule;
    EXPECT_THROW(attendre(transport.envoyer(std::move(r))), std::runtime_error);
}

}
