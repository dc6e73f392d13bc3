#include "TransportQt.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#include "donnees/api/ErreurApi.h"
#include "plateforme/coeur/FinReponse.h"

namespace
{

struct SupprimerPlusTard {
    void operator()(QNetworkReply *reponse) const
    {
        reponse->deleteLater();
    }
};

// No HTTP answer at all: connection refused or broken, host not found, time-out, TLS failure, proxy failure.
bool _sansReponse(QNetworkReply::NetworkError erreur)
{
    return erreur != QNetworkReply::NoError && erreur < QNetworkReply::ContentAccessDenied;
}

}

TransportQt::TransportQt(DelaisHttp delais)
    : m_delais(delais)
{
    // The bearer token must never travel to another host.
    m_reseau.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TransportQt::~TransportQt() = default;

QCoro::Task<ReponseHttp> TransportQt::envoyer(RequeteHttp requete)
{
    QNetworkRequest demande(requete.url);
    demande.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only: over HTTP/2 Qt reports no per-request end of the TLS handshake, which ends the connect limit.
    demande.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[nom, valeur] : std::as_const(requete.entetes))
        demande.setRawHeader(nom, valeur);

    // sslErrors() is deliberately left unanswered: a certificate error ends the request.
    const std::unique_ptr<QNetworkReply, SupprimerPlusTard> reponse(
        m_reseau.sendCustomRequest(demande, requete.methode, requete.corps));

    // Two limits, neither of which bounds a long but live transfer: the longest silence, counted from the start and
    // again after every sign of life; and, while a new TLS connection is being opened, the time to get it ready.
    // Qt reports no "connected" event for plain HTTP or for a reused connection, so only the TLS handshake (the
    // production case) can end the connect phase; plain HTTP serves only the loopback development origin.
    auto expire = std::make_shared<bool>(false);
    auto *delaiConnexion = new QTimer(reponse.get());
    auto *delaiInactivite = new QTimer(reponse.get());
    for (QTimer *minuterie : { delaiConnexion, delaiInactivite }) {
        minuterie->setSingleShot(true);
        QObject::connect(minuterie, &QTimer::timeout, reponse.get(), [expire, r = reponse.get()] {
            *expire = true;
            r->abort();
        });
    }
    delaiConnexion->setInterval(m_delais.connexion);
    delaiInactivite->setInterval(m_delais.inactivite);
    if (requete.url.scheme() == u"https") {
        QObject::connect(
            reponse.get(), &QNetworkReply::socketStartedConnecting, delaiConnexion, qOverload<>(&QTimer::start));
    }
    const auto activite = [delaiConnexion, delaiInactivite] {
        delaiConnexion->stop();
        delaiInactivite->start();
    };
    QObject::connect(reponse.get(), &QNetworkReply::requestSent, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::metaDataChanged, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::uploadProgress, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::downloadProgress, delaiInactivite, activite);
    QObject::connect(reponse.get(), &QNetworkReply::readyRead, delaiInactivite, activite);
#if QT_CONFIG(ssl)
    QObject::connect(reponse.get(), &QNetworkReply::encrypted, delaiInactivite, activite);
#endif
    delaiInactivite->start();

    co_await finReponse(reponse.get());
    delaiConnexion->stop();
    delaiInactivite->stop();

    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*expire || !statut.isValid() || _sansReponse(reponse->error()))
        throw ErreurReseau();
    co_return ReponseHttp{ statut.toInt(), reponse->readAll() };
}
