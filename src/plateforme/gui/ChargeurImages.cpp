#include "plateforme/gui/ChargeurImages.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <stdexcept>

#include "plateforme/coeur/FinReponse.h"

ChargeurImages::ChargeurImages(QString dossierCache, QObject *parent)
    : QObject(parent)
    , m_reseau(new QNetworkAccessManager(this))
    , m_cache(new QNetworkDiskCache(this))
{
    if (dossierCache.isEmpty())
        dossierCache =
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("images"));
    m_cache->setCacheDirectory(dossierCache);
    m_cache->setMaximumCacheSize(qint64(100) * 1024 * 1024);
    m_reseau->setCache(m_cache);
    m_reseau->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ChargeurImages::~ChargeurImages()
{
    // Loads still running end here as failures, so the coroutines awaiting them resume and are freed.
    const auto reponses = m_reseau->findChildren<QNetworkReply *>();
    for (QNetworkReply *reponse : reponses)
        reponse->abort();
}

QCoro::Task<QImage> ChargeurImages::charger(QUrl url)
{
    QNetworkRequest requete(url);
    requete.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    requete.setTransferTimeout(60000);
    QPointer<QNetworkReply> reponse = m_reseau->get(requete);
    co_await finReponse(reponse.get());
    if (!reponse)
        throw std::runtime_error("Image abandonnée.");
    reponse->deleteLater();
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reponse->error() != QNetworkReply::NoError || statut < 200 || statut >= 300)
        throw std::runtime_error("Image indisponible.");
    QImage image;
    if (!image.loadFromData(reponse->readAll()))
        throw std::runtime_error("Image illisible.");
    co_return image;
}
