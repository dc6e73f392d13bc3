/*
 * Draws stock rows as cards with an optional button, and turns a click on that button into a
 * signal. The button's state is shared by all rows and set through definirBouton(). zoneBouton()
 * computes its rectangle for both paint() and editorEvent(), so the area that reacts is the area
 * drawn, as long as both pass the same row rectangle and font.
 */
#include "ui/ecrans/stock/DelegueStock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/ecrans/stock/ModeleStock.h"
#include "ui/theme/Style.h"

namespace
{

constexpr int hauteurCarte = 76;
constexpr int hauteurBouton = 40;

QRect carteDe(const QRect &ligne)
{
    // The margin is taken off above and below, so two neighbouring cards are 2 * Espace::xs apart.
    return ligne.adjusted(0, Espace::xs, 0, -Espace::xs);
}

}

DelegueStock::DelegueStock(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueStock::~DelegueStock() = default;

void DelegueStock::definirBouton(bool visible, bool actif, const QString &libelle)
{
    // This only stores the state and asks for no repaint; the caller has to update the view for
    // rows already drawn.
    m_visible = visible;
    m_actif = actif;
    m_libelle = libelle;
}

bool DelegueStock::boutonVisible() const
{
    return m_visible;
}

bool DelegueStock::boutonActif() const
{
    return m_actif;
}

QString DelegueStock::libelleBouton() const
{
    return m_libelle;
}

QRect DelegueStock::zoneBouton(const QRect &ligne, const QFont &police) const
{
    // The empty rectangle contains no point, so a hidden button can't be hit.
    if (!m_visible)
        return {};
    const QRect carte = carteDe(ligne);
    // The `::` is needed because the parameter `police` hides the function of that name.
    const QFont gras = ::police(police, Typo::Libelle, QFont::DemiBold);
    const int largeur = QFontMetrics(gras).horizontalAdvance(m_libelle) + 2 * Espace::l;
    // QRect::right() is the last column inside, hence the + 1. With a right edge of 399, a margin
    // of 16 and a width of 100, the left is 284 and the last column 383, which is 399 - 16.
    return QRect(
        carte.right() - Espace::l - largeur + 1, carte.center().y() - hauteurBouton / 2, largeur, hauteurBouton);
}

QSize DelegueStock::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: a one-column list stretches each row to its viewport, whatever the window's width.
    return QSize(1, hauteurCarte + 2 * Espace::xs);
}

void DelegueStock::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &t = themeCourant();
    const QRect carte = carteDe(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath contour;
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the card.
    contour.addRoundedRect(QRectF(carte).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
    painter->fillPath(contour, t.surface);
    painter->setPen(QPen(t.bordure, 1));
    painter->drawPath(contour);

    const QRect bouton = zoneBouton(option.rect, option.font);
    // The texts stop before the button, or at the card's padding when there is none; `bouton` is
    // empty then and must not be used.
    const int droite = m_visible ? bouton.left() - Espace::m : carte.right() - Espace::l;
    const QRect textes(carte.left() + Espace::l,
        carte.top() + Espace::m,
        droite - carte.left() - Espace::l,
        carte.height() - 2 * Espace::m);
    const QFont titre = police(option.font, Typo::Titre, QFont::Medium);
    const QFont corps = police(option.font, Typo::Corps);
    const QFontMetrics mesureTitre(titre);
    const QFontMetrics mesureCorps(corps);
    // Centres the two lines as one block: in a height of 52, lines of 22 and 18 with a gap of 4
    // leave 8, so the title starts 4 below the top.
    const int haut = textes.top() + (textes.height() - mesureTitre.height() - mesureCorps.height() - Espace::xs) / 2;
    painter->setFont(titre);
    painter->setPen(t.texte);
    painter->drawText(QRect(textes.left(), haut, textes.width(), mesureTitre.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        mesureTitre.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textes.width()));
    painter->setFont(corps);
    painter->setPen(index.data(ModeleStock::RoleNegatif).toBool() ? t.erreur : t.texteSecondaire);
    painter->drawText(
        QRect(textes.left(), haut + mesureTitre.height() + Espace::xs, textes.width(), mesureCorps.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        mesureCorps.elidedText(index.data(ModeleStock::RoleSolde).toString(), Qt::ElideRight, textes.width()));

    if (m_visible) {
        QColor trait = t.contour;
        QColor texte = t.primaireLisible;
        if (!m_actif) {
            // A disabled button uses the text colour at about 12 % for the outline (31 of 255) and
            // 38 % for the label (97 of 255). The alpha is set on copies, so the theme keeps its
            // colours.
            trait = t.texte;
            trait.setAlpha(31);
            texte = t.texte;
            texte.setAlpha(97);
        }
        QPainterPath cadre;
        cadre.addRoundedRect(QRectF(bouton).adjusted(0.5, 0.5, -0.5, -0.5), hauteurBouton / 2.0, hauteurBouton / 2.0);
        painter->setPen(QPen(trait, 1));
        painter->drawPath(cadre);
        painter->setFont(police(option.font, Typo::Libelle, QFont::DemiBold));
        painter->setPen(texte);
        painter->drawText(bouton, Qt::AlignCenter, m_libelle);
    }
    // Pairs with the save() at the top: the view uses one painter for several rows, and this row's
    // pen and font must not reach the next.
    painter->restore();
}

bool DelegueStock::editorEvent(
    QEvent *evenement, QAbstractItemModel *modele, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The click counts on release. With a hidden or disabled button, another mouse button or a
    // point outside, the event goes on to the base class.
    if (evenement->type() == QEvent::MouseButtonRelease && m_visible && m_actif) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (souris->button() == Qt::LeftButton
            && zoneBouton(option.rect, option.font).contains(souris->position().toPoint())) {
            // The row is that of the model the view shows, so a receiver must look it up in that
            // same model.
            Q_EMIT ajuster(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(evenement, modele, option, index);
}
