#include "plateforme/gui/ChargeurImages.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <memory>
#include <stdexcept>

#include "config.h"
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
    // Read as it arrives through a small buffer: a body past the size no photo reaches is abandoned, never held.
    QNetworkReply *const r = reponse.get();
    r->setReadBufferSize(256 * 1024);
    const auto octets = std::make_shared<QByteArray>();
    const auto tropGrande = std::make_shared<bool>(false);
    // Data is taken only on readyRead: read earlier, a photo served from the disk cache would never finish.
    const auto suivre = [r, octets, tropGrande, limite = Config::tailleMaxReponse()](bool prendre) {
        if (*tropGrande)
            return;
        const QVariant annoncee = r->header(QNetworkRequest::ContentLengthHeader);
        if ((annoncee.isValid() && annoncee.toLongLong() > limite) || octets->size() + r->bytesAvailable() > limite) {
            *tropGrande = true;
            octets->clear();
            // At once: queued, the abort would wait behind what Qt's network thread keeps delivering.
            r->abort();
            return;
        }
        if (prendre && r->isOpen())
            *octets += r->readAll();
    };
    connect(r, &QNetworkReply::metaDataChanged, r, [suivre] { suivre(false); });
    connect(r, &QIODevice::readyRead, r, [suivre] { suivre(true); });
    co_await finReponse(r);
    if (!reponse)
        throw std::runtime_error("Image abandonnée.");
    reponse->deleteLater();
    suivre(true);
    if (*tropGrande)
        throw std::runtime_error("Image trop volumineuse.");
    const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reponse->error() != QNetworkReply::NoError || statut < 200 || statut >= 300)
        throw std::runtime_error("Image indisponible.");
    QImage image;
    if (!image.loadFromData(*octets))
        throw std::runtime_error("Image illisible.");
    co_return image;
}
