/*
 * Paints the symbol on a 24 by 24 grid scaled to the size asked for, in a bitmap of taille times
 * ratio pixels: size 32 at ratio 2 gives 64.
 */
#include "ui/widgets/Logo.h"

#include <QPainter>

namespace Logo
{

QPixmap symbole(const QColor &couleur, int taille, qreal ratio)
{
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 24.0, taille / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawRoundedRect(QRectF(0, 0, 24, 24), 6, 6);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One open stroke through four points, so that the corners get the pen's round joins.
    p.drawPolyline(QPolygonF({ QPointF(7, 7), QPointF(17, 7), QPointF(7, 17), QPointF(17, 17) }));
    return image;
}

}
