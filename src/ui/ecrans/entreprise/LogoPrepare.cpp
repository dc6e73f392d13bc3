/*
 * Turns a picked picture file into the bytes to send: decode, shrink, flatten if needed, then
 * encode in memory. A failure to decode or to encode gives an empty result, never a half-filled
 * one.
 */
#include "ui/ecrans/entreprise/LogoPrepare.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

QString LogoPrepare::nomFichier() const
{
    return png ? QStringLiteral("logo.png") : QStringLiteral("logo.jpg");
}

std::optional<LogoPrepare> LogoPrepare::depuis(const QString &chemin)
{
    QImageReader lecteur(chemin);
    lecteur.setDecideFormatFromContent(true);
    lecteur.setAutoTransform(true);
    const QByteArray format = lecteur.format().toLower();
    QImage image = lecteur.read();
    if (image.isNull())
        return std::nullopt;
    // A 1600 by 1200 picture becomes 800 by 600; one already within the limit keeps its size, as
    // nothing is enlarged.
    if (image.width() > cote || image.height() > cote)
        image = image.scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    LogoPrepare logo;
    logo.png = format == "png";
    if (!logo.png && image.hasAlphaChannel()) {
        // JPEG has no transparency: what was transparent shows white, as on the white disc of the preview.
        QImage fond(image.size(), QImage::Format_RGB32);
        fond.fill(Qt::white);
        QPainter p(&fond);
        p.drawImage(0, 0, image);
        p.end();
        image = fond;
    }
    QBuffer tampon(&logo.octets);
    tampon.open(QIODevice::WriteOnly);
    // For PNG, -1 leaves the compression at its default.
    if (!image.save(&tampon, logo.png ? "PNG" : "JPEG", logo.png ? -1 : qualite))
        return std::nullopt;
    logo.image = std::move(image);
    return logo;
}
