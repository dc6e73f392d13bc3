#include "donnees/api/TransportQt.h"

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
#include <QTimer>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "donnees/api/ErreurApi.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace
{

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
    QList<QTcpSocket *> connexions;

    ServeurMuet()
    {
        serveur.listen(QHostAddress::LocalHost);
        QObject::connect(&serveur, &QTcpServer::newConnection, &serveur, [this] {
            while (auto *socket = serveur.nextPendingConnection())
                connexions.append(socket);
        });
    }
};

TEST(TransportQt, ATlsConnectionThatNeverGetsReadyHitsTheConnectLimit)
{
    ServeurMuet muet;
    TransportQt transport(DelaisHttp{ 300ms, 20s });
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_THROW(attendre(transport.envoyer(requete(adresse(u"https"_s, muet.serveur.serverPort())))), ErreurReseau);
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
    for (qsizetype i = 0; i < corps.size(); i += 2)
        morceaux.append(corps.mid(i, 2));
    QObject::connect(&serveur, &QTcpServer::newConnection, &serveur, [&serveur, morceaux] {
        auto *socket = serveur.nextPendingConnection();
        auto *minuterie = new QTimer(socket);
        auto suivant = std::make_shared<qsizetype>(0);
        QObject::connect(minuterie, &QTimer::timeout, socket, [socket, minuterie, suivant, morceaux] {
            socket->write(morceaux.at((*suivant)++));
            minuterie->setInterval(300);
            if (*suivant == morceaux.size()) {
                minuterie->stop();
                socket->disconnectFromHost();
            }
        });
        minuterie->start(300);
    });

    TransportQt transport(DelaisHttp{ 5s, 1200ms });
    QElapsedTimer chrono;
    chrono.start();
    const ReponseHttp resultat = attendre(transport.envoyer(requete(adresse(u"http"_s, serveur.serverPort()))));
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
    QObject::connect(&serveur, &QTcpServer::pendingConnectionAvailable, &serveur, [&serveur, &requetesLues] {
        while (auto *socket = serveur.nextPendingConnection()) {
            QObject::connect(socket, &QIODevice::readyRead, socket, [socket, &requetesLues] {
                socket->readAll();
                ++requetesLues;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
            });
        }
    });

    TransportQt transport(DelaisHttp{ 5s, 5s });
    EXPECT_THROW(attendre(transport.envoyer(requete(adresse(u"https"_s, serveur.serverPort())))), ErreurReseau);
    EXPECT_EQ(requetesLues, 0); // the request never left over the untrusted connection
}

}
