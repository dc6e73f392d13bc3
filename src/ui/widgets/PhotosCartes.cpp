/*
 * Answers a card list's photo requests from memory and starts missing fetches itself. etat() looks
 * in m_images or launches the charger() coroutine, whose end fills m_images and emits arrivee(),
 * so that asking again gets a settled state. A path in m_demandees but not yet in m_images is
 * still loading. vider() empties both and advances m_generation, which sets old fetches and
 * pixmaps apart from new ones.
 */
#include "ui/widgets/PhotosCartes.h"

#include <QPixmapCache>
#include <QUrl>
#include <atomic>

#include "config.h"
#include "plateforme/gui/ChargeurImages.h"

PhotosCartes::PhotosCartes(ChargeurImages &chargeur, std::function<QString()> code, int cote, QObject *parent)
    : QObject(parent)
    , m_chargeur(&chargeur)
    , m_code(std::move(code))
    , m_cote(cote)
    , m_instance([] {
        static std::atomic<quint64> suivante{ 0 };
        return ++suivante;
    }())
{
}

PhotosCartes::~PhotosCartes() = default;

DelegueProduit::EtatPhoto PhotosCartes::etat(const std::optional<QString> &chemin) const
{
    if (!chemin || chemin->isEmpty())
        return DelegueProduit::SansPhoto;
    const auto trouve = m_images.constFind(*chemin);
    if (trouve != m_images.constEnd())
        return trouve->isNull() ? DelegueProduit::PhotoEnEchec : DelegueProduit::PhotoChargee;
    // charger() records the path before it first suspends, so repeated calls while the fetch runs
    // don't start another.
    if (!m_demandees.contains(*chemin))
        const_cast<PhotosCartes *>(this)->charger(*chemin);
    return DelegueProduit::PhotoEnChargement;
}

QImage PhotosCartes::image(const QString &chemin) const
{
    return m_images.value(chemin);
}

QPixmap PhotosCartes::couverture(const QString &chemin, QSize taille, qreal ratio) const
{
    const QImage source = image(chemin);
    const QSize pixels = taille * ratio;
    if (source.isNull() || pixels.isEmpty())
        return {};
    const QString cle = QStringLiteral("photoCarte:%1:%2:%3:%4:%5:%6")
                            .arg(m_instance)
                            .arg(m_generation)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio)
                            .arg(chemin);
    QPixmap resultat;
    if (QPixmapCache::find(cle, &resultat))
        return resultat;
    const QImage ajustee = source.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Cuts the overflow equally on both sides: a 300x200 source for 100x100 pixels is scaled to
    // 150x100, then copied from x = 25.
    resultat = QPixmap::fromImage(ajustee.copy(
        QRect(QPoint((ajustee.width() - pixels.width()) / 2, (ajustee.height() - pixels.height()) / 2), pixels)));
    resultat.setDevicePixelRatio(ratio);
    QPixmapCache::insert(cle, resultat);
    return resultat;
}

QVariant PhotosCartes::donnee(const std::optional<QString> &chemin, bool roleImage) const
{
    const DelegueProduit::EtatPhoto e = etat(chemin);
    if (!roleImage)
        return int(e);
    return e == DelegueProduit::PhotoChargee ? QVariant(image(*chemin)) : QVariant();
}

void PhotosCartes::vider()
{
    // Changes the keys couverture() builds, so pixmaps cached for the same paths before the reset
    // are no longer found.
    ++m_generation;
    m_images.clear();
    m_demandees.clear();
}

QCoro::Task<> PhotosCartes::charger(QString chemin)
{
    m_demandees.insert(chemin);
    // The object may be destroyed or reset during the wait; this pointer and the generation copied
    // below reveal either on resumption.
    QPointer<PhotosCartes> moi(this);
    QPointer<ChargeurImages> chargeur = m_chargeur;
    const quint64 generation = m_generation;
    QImage image;
    try {
        if (chargeur) {
            const QUrl adresse(Config::urlPhoto(m_code ? m_code() : QString(), chemin));
            QCoro::Task<QImage> lecture = chargeur->charger(adresse);
            image = co_await std::move(lecture);
        }
    } catch (...) {
        // Missing on the server, unreachable or a code that is not a host label: the placeholder shows.
    }
    // The pointer is tested first because m_generation is read through the object.
    if (!moi || generation != m_generation)
        co_return;
    if (!image.isNull() && m_cote > 0)
        image = image.scaled(m_cote, m_cote, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // After a failure the image is still null, and storing it is what turns the state into
    // PhotoEnEchec.
    m_images.insert(chemin, image);
    Q_EMIT arrivee();
}
