#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "ui/widgets/DelegueProduit.h"

class ChargeurImages;

// The photos of a list of article cards, by stored path: each is fetched from the company's photo host the first
// time a card asks for it, kept scaled to the thumbnail, and a fetch that failed keeps a null image and is not asked
// again until vider(). UI thread.
class PhotosCartes final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotosCartes)

public:
    // `code` gives the company code of the photo addresses at fetch time. `cote`: the side, in pixels, of the square
    // the images are scaled to cover; 0 keeps them as fetched.
    PhotosCartes(ChargeurImages &chargeur, std::function<QString()> code, int cote, QObject *parent = nullptr);
    ~PhotosCartes() override;

    // The thumbnail's state for a card whose article has this photo (none or empty: SansPhoto); the first call for
    // a path starts its fetch.
    [[nodiscard]] DelegueProduit::EtatPhoto etat(const std::optional<QString> &chemin) const;
    // The image once loaded; null otherwise.
    [[nodiscard]] QImage image(const QString &chemin) const;
    // The loaded image scaled to cover `taille` (logical pixels at `ratio`) and cut to it around its centre, made
    // once per path and size rather than at every paint; null until loaded.
    [[nodiscard]] QPixmap couverture(const QString &chemin, QSize taille, qreal ratio) const;
    // A card model's answer for DelegueProduit::RoleEtatPhoto (an int) or RolePhoto (the image once loaded).
    [[nodiscard]] QVariant donnee(const std::optional<QString> &chemin, bool roleImage) const;

    // Forgets every photo (another company, another host); fetches still running are dropped when they end.
    void vider();

Q_SIGNALS:
    // A fetch ended, loaded or failed: the cards repaint.
    void arrivee();

private:
    QCoro::Task<> charger(QString chemin);

    QPointer<ChargeurImages> m_chargeur;
    std::function<QString()> m_code;
    int m_cote;
    const quint64 m_instance; // distinguishes two caches' entries in the shared pixmap cache
    quint64 m_generation = 0;
    QHash<QString, QImage> m_images;
    QSet<QString> m_demandees;
};
