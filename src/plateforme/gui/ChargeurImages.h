#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

class QNetworkAccessManager;
class QNetworkDiskCache;

// Network images with an on-disk cache shared by every photo of the process. UI thread.
class ChargeurImages final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChargeurImages)

public:
    // `dossierCache` empty: the application's cache folder.
    explicit ChargeurImages(QString dossierCache = {}, QObject *parent = nullptr);
    ~ChargeurImages() override;

    // The decoded image; throws std::runtime_error when it cannot be fetched or decoded. Redirects are not followed.
    QCoro::Task<QImage> charger(QUrl url);

private:
    QNetworkAccessManager *const m_reseau;
    QNetworkDiskCache *const m_cache;
};
