/*
 * Draws line icons into transparent pixmaps from shapes laid out on a 24 by 24 grid, scaled to the
 * size asked for.
 */
#include "ui/widgets/Icones.h"

#include <QPainter>
#include <QPainterPath>

namespace Icones
{

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio)
{
    // The bitmap holds taille times ratio physical pixels while painting stays in logical units:
    // size 48 at ratio 2 gives 96 pixels a side.
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale applies to the pen as well: at size 48, s is 2 and the stroke of 2 becomes 4
    // logical pixels wide.
    const qreal s = taille / 24.0;
    p.scale(s, s);
    QPen trait(couleur, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    switch (nom) {
    case Nom::NuageBarre: {
        QPainterPath nuage;
        nuage.moveTo(6.5, 18.5);
        nuage.cubicTo(3.5, 18.5, 2.5, 15.5, 3.5, 13.5);
        nuage.cubicTo(4.5, 11.5, 6.5, 11.0, 7.0, 11.0);
        nuage.cubicTo(7.5, 7.0, 10.5, 5.0, 13.0, 5.5);
        nuage.cubicTo(16.0, 6.0, 17.5, 8.5, 17.5, 10.5);
        nuage.cubicTo(20.5, 10.5, 22.0, 13.0, 21.0, 15.5);
        nuage.cubicTo(20.5, 17.5, 19.0, 18.5, 17.5, 18.5);
        nuage.closeSubpath();
        p.drawPath(nuage);
        p.drawLine(QPointF(3.0, 3.0), QPointF(21.0, 21.0));
        break;
    }
    case Nom::ImageIndisponible:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.drawPolyline(QPolygonF({ QPointF(6.5, 17), QPointF(10, 12.5), QPointF(12.5, 15), QPointF(14, 13.5) }));
        p.drawEllipse(QPointF(15.5, 8.5), 1.2, 1.2);
        p.drawLine(QPointF(2.0, 2.0), QPointF(22.0, 22.0));
        break;
    }
    return image;
}

}
