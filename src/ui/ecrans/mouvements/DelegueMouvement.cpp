/*
 * Draws the rows of the movement list straight from the model's roles, without a widget per row.
 * RoleEntete splits headers from movements in both sizeHint() and paint(), so the height given and
 * the drawing agree. A movement row is laid out from its two ends: the circle on the left and the
 * measured quantity and time on the right fix what width is left for the article and type.
 */
#include "ui/ecrans/mouvements/DelegueMouvement.h"

#include <QPainter>

#include "ui/ecrans/mouvements/ModeleMouvements.h"
#include "ui/theme/CouleursMouvement.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"

namespace
{

constexpr int hauteurEntete = 32;
constexpr int cercle = 40;

}

DelegueMouvement::DelegueMouvement(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueMouvement::~DelegueMouvement() = default;

QSize DelegueMouvement::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // No width of its own: the list stretches each row to its viewport.
    return QSize(1, index.data(ModeleMouvements::RoleEntete).toBool() ? hauteurEntete : Hauteur::ligne);
}

void DelegueMouvement::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &t = themeCourant();
    const QRect zone = option.rect.adjusted(Espace::xs, 0, -Espace::xs, 0);
    // The painter is shared with the view and the other rows, so each way out of this method must
    // restore it, the early return for headers included.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ModeleMouvements::RoleEntete).toBool()) {
        painter->setFont(police(option.font, Typo::Legende, QFont::DemiBold));
        painter->setPen(t.texteSecondaire);
        painter->drawText(
            zone.adjusted(0, 0, 0, -Espace::xs), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->restore();
        return;
    }
    const bool entree = index.data(ModeleMouvements::RoleEntree).toBool();
    const QColor couleur = entree ? CouleurMouvement::entree : CouleurMouvement::sortie;
    // QRect::center() rounds down: for a row covering y 0 to 63 it gives 31, and the added half
    // pixel puts the circle's centre at 31.5, midway between the first and last pixel rows.
    const QRectF rond(zone.left(), zone.center().y() - cercle / 2.0 + 0.5, cercle, cercle);
    QColor fond = couleur;
    fond.setAlphaF(0.12f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fond);
    painter->drawEllipse(rond);
    const int icone = 22;
    // The pixmap is asked for at the device's pixel ratio, so the icon stays sharp on scaled
    // screens.
    painter->drawPixmap(QPointF(rond.center().x() - icone / 2.0, rond.center().y() - icone / 2.0),
        Icones::pixmap(entree ? u"south_west" : u"north_east", icone, couleur, painter->device()->devicePixelRatioF()));

    QFont grasQuantite = police(option.font, Typo::Libelle, QFont::ExtraBold);
    grasQuantite.setPointSize(16);
    const QFont petite = police(option.font, Typo::Legende);
    const QString quantite = index.data(ModeleMouvements::RoleQuantite).toString();
    const QString heure = index.data(ModeleMouvements::RoleHeure).toString();
    // The wider of the two texts sets the column, so neither is ever elided.
    const int largeurDroite =
        qMax(QFontMetrics(grasQuantite).horizontalAdvance(quantite), QFontMetrics(petite).horizontalAdvance(heure));
    const QRect droite(zone.right() - largeurDroite, zone.top(), largeurDroite, zone.height());
    const int hauteurQuantite = QFontMetrics(grasQuantite).height();
    const int hauteurHeure = QFontMetrics(petite).height();
    // Centres the two lines as one block: in a row 64 high, lines of 24 and 16 leave 24, so the
    // block starts 12 below the top.
    const int hautDroite = zone.top() + (zone.height() - hauteurQuantite - hauteurHeure) / 2;
    painter->setFont(grasQuantite);
    painter->setPen(couleur);
    painter->drawText(
        QRect(droite.left(), hautDroite, droite.width(), hauteurQuantite), Qt::AlignRight | Qt::AlignVCenter, quantite);
    painter->setFont(petite);
    painter->setPen(t.texteSecondaire);
    painter->drawText(QRect(droite.left(), hautDroite + hauteurQuantite, droite.width(), hauteurHeure),
        Qt::AlignRight | Qt::AlignVCenter,
        heure);

    const int gauche = int(rond.right()) + Espace::m;
    // Long article names and types are elided to this width, which keeps them a margin away from
    // the right column.
    const int largeur = droite.left() - Espace::m - gauche;
    const QFont titre = police(option.font, Typo::Corps, QFont::DemiBold);
    const QFontMetrics mesureTitre(titre);
    const QFontMetrics mesurePetite(petite);
    const int haut = zone.top() + (zone.height() - mesureTitre.height() - mesurePetite.height()) / 2;
    painter->setFont(titre);
    painter->setPen(t.texte);
    painter->drawText(QRect(gauche, haut, largeur, mesureTitre.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        mesureTitre.elidedText(index.data().toString(), Qt::ElideRight, largeur));
    painter->setFont(petite);
    painter->setPen(t.texteSecondaire);
    painter->drawText(QRect(gauche, haut + mesureTitre.height(), largeur, mesurePetite.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        mesurePetite.elidedText(index.data(ModeleMouvements::RoleType).toString(), Qt::ElideRight, largeur));
    painter->restore();
}
