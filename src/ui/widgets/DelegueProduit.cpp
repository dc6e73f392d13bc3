/*
 * Paints each product of a view as a card: thumbnail on the left, price on the right, name,
 * reference and badge stacked between them. sizeHint() adds up the heights of the parts that
 * paint() later draws, so a change to a font, gap or padding in one has to be made in the other.
 * The gap between cards and the last row's bottom margin are part of the item's height but stay
 * outside the painted card. Item contents come from the model's roles at each call; the delegate
 * itself stores only the bottom margin.
 */
#include "ui/widgets/DelegueProduit.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/Vignette.h"

namespace
{

constexpr int marge = Espace::m;
constexpr int ecart = Espace::s; // between two cards
constexpr int interieurBadge = 8;

// These fonts serve both measuring and painting; building them separately in either place could
// leave a card too short for its texts.
QFont policeNom(const QFont &base)
{
    return police(base, Typo::Corps, QFont::Bold);
}
QFont policeReference(const QFont &base)
{
    return police(base, Typo::Legende);
}
QFont policeBadge(const QFont &base)
{
    return police(base, Typo::Legende, QFont::DemiBold);
}
QFont policePrix(const QFont &base)
{
    return police(base, Typo::Libelle, QFont::ExtraBold);
}

}

DelegueProduit::DelegueProduit(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueProduit::~DelegueProduit() = default;

void DelegueProduit::definirMargeBas(int margeBas)
{
    // Only stored here: it counts from the next time the view asks for sizes, so a view already
    // laid out has to lay out its items again.
    m_margeBas = margeBas;
}

QSize DelegueProduit::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFont &base = option.font;
    // Asked for a size, the view gives no width: the card is as wide as the view's viewport.
    int largeur = option.rect.width();
    // The viewport is consulted only when the option has no width. Without a scroll area either,
    // the floors below keep the text width at 40 or more and the returned width at 1 or more.
    if (const auto *vue = qobject_cast<const QAbstractScrollArea *>(option.widget); largeur <= 0 && vue)
        largeur = vue->viewport()->width();
    const int largeurPrix = QFontMetrics(policePrix(base)).horizontalAdvance(index.data(RolePrix).toString());
    // The price takes its full width first and the name wraps in what is left between it and the
    // thumbnail.
    const int largeurTexte = qMax(40, largeur - 2 * marge - cote - 2 * Espace::m - largeurPrix);
    int texte = QFontMetrics(policeNom(base)).lineSpacing()
        * int(Dessin::lignesCoupees(index.data(Qt::DisplayRole).toString(), policeNom(base), largeurTexte, 2).size());
    if (!index.data(RoleReference).toString().isEmpty())
        texte += 2 + QFontMetrics(policeReference(base)).lineSpacing();
    if (!index.data(RoleBadge).toString().isEmpty())
        texte += Espace::xs + QFontMetrics(policeBadge(base)).height() + 6;
    // The thumbnail sets the smallest card height; taller texts make the card grow.
    int hauteur = 2 * marge + qMax(cote, texte) + ecart;
    if (index.row() == index.model()->rowCount() - 1)
        hauteur += m_margeBas;
    return { qMax(1, largeur), hauteur };
}

void DelegueProduit::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &theme = themeCourant();
    const QFont &base = option.font;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);

    QRect carte = option.rect;
    // Takes off exactly what sizeHint() added around the card. With a bottom margin of 80, the
    // last item is 80 taller but its card is not, which leaves empty space to scroll past it.
    carte.setHeight(carte.height() - ecart - (index.row() == index.model()->rowCount() - 1 ? m_margeBas : 0));
    QPainterPath forme;
    // Moving the outline in by half a pixel centres the 1 pixel pen on whole pixels, so the
    // straight edges stay sharp and inside the card.
    forme.addRoundedRect(QRectF(carte).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
    p->fillPath(forme, theme.surface);
    if (option.state & QStyle::State_MouseOver) {
        QColor survol = theme.texte;
        survol.setAlphaF(0.04f);
        p->fillPath(forme, survol);
    }
    p->setPen(QPen(option.state & QStyle::State_HasFocus ? theme.primaireLisible : theme.bordure, 1));
    p->drawPath(forme);

    // Thumbnail.
    const QRect vignette(carte.left() + marge, carte.top() + (carte.height() - cote) / 2, cote, cote);
    peindreVignette(*p, vignette, index.data(RoleEtatPhoto).toInt(), index.data(RolePhoto).value<QImage>());

    // Price on the right.
    const QString prix = index.data(RolePrix).toString();
    const QFont fPrix = policePrix(base);
    const int largeurPrix = QFontMetrics(fPrix).horizontalAdvance(prix);
    // The zone spans the whole card, which centres the price vertically whatever the height of the
    // texts.
    const QRect zonePrix(carte.right() - marge - largeurPrix, carte.top(), largeurPrix, carte.height());
    p->setFont(fPrix);
    p->setPen(theme.texte);
    p->drawText(zonePrix, Qt::AlignVCenter | Qt::AlignRight, prix);

    // Texts in the middle, centred as a block.
    const int gauche = vignette.right() + 1 + Espace::m;
    const int largeur = qMax(40, zonePrix.left() - Espace::m - gauche);
    const QFont fNom = policeNom(base);
    const QFont fReference = policeReference(base);
    const QFont fBadge = policeBadge(base);
    const QStringList nom = Dessin::lignesCoupees(index.data(Qt::DisplayRole).toString(), fNom, largeur, 2);
    const QString reference = index.data(RoleReference).toString();
    const QString badge = index.data(RoleBadge).toString();
    const int hauteurBadge = QFontMetrics(fBadge).height() + 6;
    int hauteurTexte = QFontMetrics(fNom).lineSpacing() * int(nom.size());
    if (!reference.isEmpty())
        hauteurTexte += 2 + QFontMetrics(fReference).lineSpacing();
    if (!badge.isEmpty())
        hauteurTexte += Espace::xs + hauteurBadge;
    // The sum above must match the steps of y below, or the block drifts off centre. In a card 100
    // high, two name lines of 20 and a reference of 16 make 58 with the gap of 2: the name starts
    // 21 below the top, the reference at 63, and it ends at 79.
    int y = carte.top() + (carte.height() - hauteurTexte) / 2;
    p->setFont(fNom);
    p->setPen(theme.texte);
    for (const QString &ligne : nom) {
        p->drawText(
            QRect(gauche, y, largeur, QFontMetrics(fNom).lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, ligne);
        y += QFontMetrics(fNom).lineSpacing();
    }
    if (!reference.isEmpty()) {
        y += 2;
        p->setFont(fReference);
        p->setPen(theme.texteSecondaire);
        const int h = QFontMetrics(fReference).lineSpacing();
        p->drawText(QRect(gauche, y, largeur, h),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(fReference).elidedText(reference, Qt::ElideRight, largeur));
        y += h;
    }
    if (!badge.isEmpty()) {
        y += Espace::xs;
        const QColor couleur = index.data(RoleCouleurBadge).value<QColor>();
        // Room for the padding is taken off before eliding, so the pill stays within the text
        // column: in a column of 120 the text gets at most 104.
        const QString texte = QFontMetrics(fBadge).elidedText(badge, Qt::ElideRight, largeur - 2 * interieurBadge);
        const int largeurBadge = QFontMetrics(fBadge).horizontalAdvance(texte) + 2 * interieurBadge;
        const QRectF pilule(gauche, y, largeurBadge, hauteurBadge);
        QColor fond = couleur;
        fond.setAlphaF(0.12f);
        QPainterPath bande;
        bande.addRoundedRect(pilule, hauteurBadge / 2.0, hauteurBadge / 2.0);
        p->fillPath(bande, fond);
        p->setFont(fBadge);
        p->setPen(couleur);
        p->drawText(pilule, Qt::AlignCenter, texte);
    }
    p->restore();
}

// The state picks the drawing, and the image counts only for PhotoChargee. A loaded state with a
// null image falls back to the plain tile, without the failure icon.
void DelegueProduit::peindreVignette(QPainter &p, const QRect &vignette, int etat, const QImage &image)
{
    const ThemeEntreprise &theme = themeCourant();
    if (etat == SansPhoto) {
        Vignette::peindreSansPhoto(p, QRectF(vignette), Vignette::rayon, 0.10, vignette.width() / 2);
        return;
    }
    p.save();
    QPainterPath coins;
    coins.addRoundedRect(QRectF(vignette), Vignette::rayon, Vignette::rayon);
    // Rounds the corners of photo and tile alike, and hides the part of the photo that overflows.
    // The restore at the end lifts the clip, without which the caller's texts would be cut off.
    p.setClipPath(coins);
    if (etat == PhotoChargee && !image.isNull()) {
        // Fills the square, cropping what overflows.
        const QSize taille = image.size().scaled(vignette.size(), Qt::KeepAspectRatioByExpanding);
        // QRect::center() rounds down for even sizes, hence the + 1. In a square of 64 at 0 the
        // centre is 31; a photo scaled to 96 by 64 starts at 31 - 48 + 1 = -16 and overflows by 16
        // on each side.
        p.drawImage(QRect(QPoint(vignette.center().x() - taille.width() / 2 + 1,
                              vignette.center().y() - taille.height() / 2 + 1),
                        taille),
            image);
    } else {
        p.fillRect(vignette, theme.surfaceConteneurPlusHaute);
        if (etat == PhotoEnEchec) {
            const int icone = vignette.width() / 3;
            p.drawPixmap(vignette.center().x() - icone / 2,
                vignette.center().y() - icone / 2,
                Icones::pixmap(u"image_not_supported", icone, theme.contour, p.device()->devicePixelRatioF()));
        }
    }
    p.restore();
}
