#include "ui/ecrans/acces/IconesAcces.h"

#include <QPainter>
#include <QPainterPath>

namespace IconesAcces
{

namespace
{

using P = QPointF;

void ligne(QPainter &p, std::initializer_list<P> points)
{
    p.drawPolyline(QPolygonF(QList<P>(points)));
}

void peindre(QPainter &p, Nom nom)
{
    switch (nom) {
    case Nom::Boutique:
        ligne(p, { P(4, 10), P(4, 20), P(20, 20), P(20, 10) });
        ligne(p, { P(3, 9), P(5, 4), P(19, 4), P(21, 9), P(3, 9) });
        p.drawRect(QRectF(9.5, 14, 5, 6));
        break;
    case Nom::Personne:
        p.drawEllipse(P(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        break;
    case Nom::Cadenas:
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        ligne(p, { P(8, 10), P(8, 11) });
        ligne(p, { P(16, 10), P(16, 11) });
        ligne(p, { P(12, 15), P(12, 17) });
        break;
    case Nom::Oeil:
    case Nom::OeilBarre: {
        QPainterPath oeil;
        oeil.moveTo(2, 12);
        oeil.quadTo(12, 2, 22, 12);
        oeil.quadTo(12, 22, 2, 12);
        p.drawPath(oeil);
        p.drawEllipse(P(12, 12), 3, 3);
        if (nom == Nom::OeilBarre)
            ligne(p, { P(4, 3), P(20, 21) });
        break;
    }
    case Nom::Fleche:
        ligne(p, { P(4, 12), P(20, 12) });
        ligne(p, { P(14, 6), P(20, 12), P(14, 18) });
        break;
    case Nom::Retour:
        ligne(p, { P(20, 12), P(4, 12) });
        ligne(p, { P(10, 6), P(4, 12), P(10, 18) });
        break;
    case Nom::Lien:
        p.drawRoundedRect(QRectF(2, 8, 11, 8), 4, 4);
        p.drawRoundedRect(QRectF(11, 8, 11, 8), 4, 4);
        break;
    case Nom::Categorie:
        p.drawRect(QRectF(4, 4, 7, 7));
        p.drawEllipse(QRectF(13, 4, 7, 7));
        p.drawRect(QRectF(13, 13, 7, 7));
        ligne(p, { P(7.5, 13), P(11, 20), P(4, 20), P(7.5, 13) });
        break;
    case Nom::Paiements:
        p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        p.drawEllipse(P(12, 12), 2.5, 2.5);
        break;
    case Nom::Echange:
        ligne(p, { P(4, 8), P(20, 8) });
        ligne(p, { P(16, 4), P(20, 8), P(16, 12) });
        ligne(p, { P(20, 16), P(4, 16) });
        ligne(p, { P(8, 12), P(4, 16), P(8, 20) });
        break;
    case Nom::Info:
        p.drawEllipse(P(12, 12), 9, 9);
        ligne(p, { P(12, 11), P(12, 17) });
        p.drawPoint(P(12, 7.5));
        break;
    case Nom::Mail:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        ligne(p, { P(3, 7), P(12, 13), P(21, 7) });
        break;
    case Nom::Telephone:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        ligne(p, { P(11, 18.5), P(13, 18.5) });
        break;
    case Nom::Fusee: {
        QPainterPath corps;
        corps.moveTo(12, 2);
        corps.quadTo(18, 8, 15, 16);
        corps.lineTo(9, 16);
        corps.quadTo(6, 8, 12, 2);
        p.drawPath(corps);
        ligne(p, { P(9, 12), P(6, 15), P(6, 18), P(9, 16) });
        ligne(p, { P(15, 12), P(18, 15), P(18, 18), P(15, 16) });
        ligne(p, { P(12, 18), P(12, 22) });
        p.drawEllipse(P(12, 9), 1.5, 1.5);
        break;
    }
    case Nom::Coche:
        p.drawEllipse(P(12, 12), 10, 10);
        ligne(p, { P(7, 12.5), P(10.5, 16), P(17, 8.5) });
        break;
    case Nom::Entreprise:
        p.drawRect(QRectF(4, 3, 10, 18));
        ligne(p, { P(14, 9), P(20, 9), P(20, 21), P(2, 21) });
        for (qreal y : { 7.0, 11.0, 15.0 }) {
            ligne(p, { P(7, y), P(8, y) });
            ligne(p, { P(10, y), P(11, y) });
        }
        break;
    case Nom::Fiche:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawEllipse(P(8.5, 10), 2, 2);
        ligne(p, { P(5.5, 16), P(11.5, 16) });
        ligne(p, { P(14, 9), P(18, 9) });
        ligne(p, { P(14, 13), P(18, 13) });
        break;
    }
}

}

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio)
{
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = taille / 24.0;
    p.scale(s, s);
    p.setPen(QPen(couleur, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    peindre(p, nom);
    return image;
}

QIcon icone(Nom nom, const QColor &couleur, int taille)
{
    return QIcon(dessiner(nom, couleur, taille));
}

}
