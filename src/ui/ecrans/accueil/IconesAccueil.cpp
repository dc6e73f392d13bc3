/*
 * Supplies the icons and logo of the home area. Icons are looked up by name and drawn by the
 * shared Icones functions, while the logo is painted here directly from shapes.
 */
#include "ui/ecrans/accueil/IconesAccueil.h"

#include <QPainter>

#include "ui/widgets/Icones.h"

namespace IconesAccueil
{

namespace
{

// The views point at string literals, which last as long as the program, so returning them leaves
// nothing dangling.
QStringView nomMaterial(Nom nom)
{
    switch (nom) {
    case Nom::Maison:
        return u"home";
    case Nom::Caisse:
        return u"point_of_sale";
    case Nom::BrasRobot:
        return u"precision_manufacturing";
    case Nom::Boite:
        return u"inventory_2";
    case Nom::Fleches:
        return u"swap_vert";
    case Nom::Points:
        return u"more_horiz";
    case Nom::Recu:
        return u"receipt_long";
    case Nom::Chariot:
        return u"shopping_cart";
    case Nom::Etiquette:
        return u"sell";
    case Nom::Personnes:
        return u"people";
    case Nom::Graphique:
        return u"bar_chart";
    case Nom::Compteur:
        return u"speed";
    case Nom::Synchro:
        return u"sync";
    case Nom::Pieces:
        return u"paid";
    case Nom::PersonneEngrenage:
        return u"manage_accounts";
    case Nom::Boutique:
        return u"storefront";
    case Nom::Personne:
        return u"person";
    case Nom::Chevron:
        return u"chevron_right";
    case Nom::Retour:
        return u"arrow_back";
    }
    return u"";
}

}

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio)
{
    return Icones::pixmap(nomMaterial(nom), taille, couleur, ratio);
}

QIcon icone(Nom nom, const QColor &couleur, int taille)
{
    return Icones::icone(nomMaterial(nom), taille, couleur);
}

QPixmap logo(const QColor &couleur, int taille, qreal ratio)
{
    // Allocated in device pixels: a size of 44 at ratio 2 gives 88 by 88. The ratio set next lets
    // the painter work in logical units.
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; without this the corners outside the rounded square
    // would show it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are given on a 24-unit grid: at size 48 the scale is 2 and the 2.6 pen becomes 5.2
    // wide.
    p.scale(taille / 24.0, taille / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawRoundedRect(QRectF(0, 0, 24, 24), 6, 6);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One stroke through four points: top bar, diagonal down to the left, bottom bar.
    p.drawPolyline(QPolygonF({ QPointF(7, 7), QPointF(17, 7), QPointF(7, 17), QPointF(17, 17) }));
    return image;
}

}
