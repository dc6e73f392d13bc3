#include "ui/ecrans/accueil/IconesAccueil.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace IconesAccueil
{

namespace
{

using P = QPointF;

void ligne(QPainter &p, std::initializer_list<P> points)
{
    p.drawPolyline(QPolygonF(QList<P>(points)));
}

void fleche(QPainter &p, P pointe, qreal dx, qreal dy)
{
    ligne(p, { P(pointe.x() - dx + dy, pointe.y() - dy - dx), pointe, P(pointe.x() - dx - dy, pointe.y() - dy + dx) });
}

void personne(QPainter &p, P tete, qreal r, QRectF corps)
{
    p.drawEllipse(tete, r, r);
    p.drawArc(corps, 0, 180 * 16);
}

void peindre(QPainter &p, Nom nom)
{
    switch (nom) {
    case Nom::Maison:
        ligne(p, { P(3, 11), P(12, 3.5), P(21, 11) });
        ligne(p, { P(5.5, 9.5), P(5.5, 20.5), P(18.5, 20.5), P(18.5, 9.5) });
        ligne(p, { P(10, 20.5), P(10, 14.5), P(14, 14.5), P(14, 20.5) });
        break;
    case Nom::Caisse:
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.drawRect(QRectF(8.5, 5, 7, 4));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                p.drawPoint(P(9 + c * 3, 12.5 + r * 2.7));
        }
        break;
    case Nom::BrasRobot:
        ligne(p, { P(4, 21), P(14, 21) });
        p.drawRect(QRectF(6, 17.5, 6, 3.5));
        ligne(p, { P(9, 17.5), P(7, 10), P(15, 6) });
        p.drawEllipse(P(7, 10), 1.6, 1.6);
        p.drawEllipse(P(15, 6), 1.6, 1.6);
        ligne(p, { P(16.5, 5), P(20, 3.5) });
        ligne(p, { P(16.5, 7), P(20, 8.5) });
        break;
    case Nom::Boite:
        p.drawRect(QRectF(3.5, 4, 17, 5));
        ligne(p, { P(5, 9), P(5, 20), P(19, 20), P(19, 9) });
        ligne(p, { P(10, 12.5), P(14, 12.5) });
        break;
    case Nom::Fleches:
        ligne(p, { P(4, 8), P(19, 8) });
        fleche(p, P(20, 8), 3.5, 0);
        ligne(p, { P(20, 16), P(5, 16) });
        fleche(p, P(4, 16), -3.5, 0);
        break;
    case Nom::Points:
        p.save();
        p.setBrush(p.pen().color());
        for (qreal x : { 5.0, 12.0, 19.0 })
            p.drawEllipse(P(x, 12), 1.8, 1.8);
        p.restore();
        break;
    case Nom::Recu:
        ligne(p,
            { P(5, 21),
                P(5, 3),
                P(7.3, 4.5),
                P(9.6, 3),
                P(12, 4.5),
                P(14.4, 3),
                P(16.7, 4.5),
                P(19, 3),
                P(19, 21),
                P(16.7, 19.5),
                P(14.4, 21),
                P(12, 19.5),
                P(9.6, 21),
                P(7.3, 19.5),
                P(5, 21) });
        ligne(p, { P(8.5, 8.5), P(15.5, 8.5) });
        ligne(p, { P(8.5, 12), P(15.5, 12) });
        ligne(p, { P(8.5, 15.5), P(13, 15.5) });
        break;
    case Nom::Chariot:
        ligne(p, { P(2.5, 4), P(5.5, 4), P(8, 15.5), P(18.5, 15.5), P(20.5, 7), P(6.3, 7) });
        p.drawEllipse(P(9, 19.5), 1.5, 1.5);
        p.drawEllipse(P(17, 19.5), 1.5, 1.5);
        break;
    case Nom::Etiquette:
        ligne(p, { P(3.5, 3.5), P(11.5, 3.5), P(20.5, 12.5), P(12.5, 20.5), P(3.5, 11.5), P(3.5, 3.5) });
        p.drawEllipse(P(8, 8), 1.5, 1.5);
        break;
    case Nom::Personnes:
        personne(p, P(9, 8), 3.2, QRectF(3, 14.5, 12, 12));
        p.drawArc(QRectF(13.5, 4.8, 6.4, 6.4), -90 * 16, 180 * 16);
        p.drawArc(QRectF(14, 14.5, 8, 12), 0, 90 * 16);
        break;
    case Nom::Graphique:
        ligne(p, { P(3, 20.5), P(21, 20.5) });
        ligne(p, { P(4, 17), P(9, 12), P(13, 14.5), P(20, 7) });
        ligne(p, { P(6, 4), P(6, 8) });
        ligne(p, { P(4, 6), P(8, 6) });
        ligne(p, { P(14, 3), P(14, 6) });
        ligne(p, { P(12.5, 4.5), P(15.5, 4.5) });
        break;
    case Nom::Compteur:
        p.drawArc(QRectF(3, 5, 18, 18), -20 * 16, 220 * 16);
        ligne(p, { P(12, 14), P(16.5, 9) });
        p.save();
        p.setBrush(p.pen().color());
        p.drawEllipse(P(12, 14), 1.4, 1.4);
        p.restore();
        break;
    case Nom::Synchro:
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        fleche(p, P(5.2, 12.9), -0.8, 3.2);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        fleche(p, P(18.8, 11.1), 0.8, -3.2);
        break;
    case Nom::Pieces:
        p.drawEllipse(P(9, 10), 5, 5);
        p.drawEllipse(P(15.5, 14.5), 5, 5);
        p.drawArc(QRectF(2, 2, 20, 20), 95 * 16, 50 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), -85 * 16, 50 * 16);
        break;
    case Nom::PersonneEngrenage:
        personne(p, P(9.5, 8), 3.5, QRectF(2.5, 15, 14, 13));
        p.drawEllipse(P(18, 16.5), 2.2, 2.2);
        for (int i = 0; i < 6; ++i) {
            const qreal a = qDegreesToRadians(i * 60.0);
            ligne(p, { P(18 + 2.8 * qCos(a), 16.5 + 2.8 * qSin(a)), P(18 + 4 * qCos(a), 16.5 + 4 * qSin(a)) });
        }
        break;
    case Nom::Boutique:
        ligne(p, { P(4.5, 11), P(4.5, 20.5), P(19.5, 20.5), P(19.5, 11) });
        ligne(p, { P(3, 10), P(5, 4), P(19, 4), P(21, 10), P(3, 10) });
        ligne(p, { P(9.7, 10), P(10, 4) });
        ligne(p, { P(14.3, 10), P(14, 4) });
        p.drawRect(QRectF(9.5, 14.5, 5, 6));
        break;
    case Nom::Personne:
        personne(p, P(12, 8), 4, QRectF(4, 15, 16, 14));
        break;
    case Nom::Chevron:
        ligne(p, { P(9.5, 6), P(15.5, 12), P(9.5, 18) });
        break;
    case Nom::Retour:
        ligne(p, { P(20, 12), P(4.5, 12) });
        ligne(p, { P(11, 5.5), P(4.5, 12), P(11, 18.5) });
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
    p.scale(taille / 24.0, taille / 24.0);
    p.setPen(QPen(couleur, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    peindre(p, nom);
    return image;
}

QIcon icone(Nom nom, const QColor &couleur, int taille)
{
    return QIcon(dessiner(nom, couleur, taille));
}

QPixmap logo(const QColor &couleur, int taille, qreal ratio)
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
    ligne(p, { P(7, 7), P(17, 7), P(7, 17), P(17, 17) });
    return image;
}

}
