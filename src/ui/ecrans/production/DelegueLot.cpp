/*
 * Lays out and paints one batch card from the texts and colours the model gives by role.
 * disposer() turns the font, a rectangle and the model's texts into the place of each part;
 * sizeHint() uses it for the height and paint() for the drawing, so the two agree as long as they
 * get the same width. The rectangle's own height does not matter, since the card's height follows
 * from its contents.
 */
#include "ui/ecrans/production/DelegueLot.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Style.h"
#include "ui/widgets/DelegueProduit.h"
#include "ui/widgets/Dessin.h"

namespace
{

constexpr int marge = Espace::l; // inside a card, as the kit's cards
constexpr int ecart = 10; // between two cards

QFont policeNom(const QFont &base)
{
    return police(base, Typo::Corps, QFont::Bold);
}
QFont policePetite(const QFont &base)
{
    return police(base, Typo::Legende);
}
QFont policePilule(const QFont &base)
{
    return police(base, Typo::Legende, QFont::Bold);
}
QFont policeCout(const QFont &base)
{
    return police(base, Typo::Corps, QFont::ExtraBold);
}
QFont policeLegende(const QFont &base)
{
    // Slightly under the caption size: 12 points become 11.
    QFont f = police(base, Typo::Legende);
    f.setPointSizeF(f.pointSizeF() * 11.0 / 12.0);
    return f;
}

// Where the parts of one card go, worked out the same way for its size and for its painting.
struct Mise {
    QRect carte, vignette, nom, numero, pilule, quantite, cout, legende;
};

// Works from the top down: the cost column's width fixes what the text column gets, the text
// column fixes the card's height, and the height fixes where the cost is centred. A text change
// that alters the pill or the quantity may therefore change the row's height, and the view must
// then ask for its size again.
Mise disposer(const QFont &base, const QRect &zone, const QModelIndex &index)
{
    Mise m;
    m.carte = zone;
    const QRect dedans = zone.adjusted(marge, marge, -marge, -marge);
    m.vignette = QRect(dedans.left(), dedans.top(), DelegueLot::cote, DelegueLot::cote);

    // The cost takes what it needs, up to half the card; a longer one is elided.
    const QFontMetrics mCout(policeCout(base));
    const QFontMetrics mLegende(policeLegende(base));
    const int largeurCout = qMin(dedans.width() / 2,
        qMax(mCout.horizontalAdvance(index.data(DelegueLot::RoleCout).toString()),
            mLegende.horizontalAdvance(index.data(DelegueLot::RoleLegendeCout).toString()))
            + 1);
    // QRect::right() is left + width - 1, hence the + 1 here and below: a 56-wide thumbnail
    // starting at 0 ends at 55, and the text starts at 56 plus the gap.
    const int gauche = m.vignette.right() + 1 + Espace::m;
    // Never below 1, so a very narrow view still yields usable rectangles.
    const int largeur = qMax(1, dedans.right() + 1 - largeurCout - Espace::m - gauche);

    const QFontMetrics mNom(policeNom(base));
    const QFontMetrics mPetite(policePetite(base));
    const QFontMetrics mPilule(policePilule(base));
    int y = dedans.top();
    m.nom = QRect(gauche, y, largeur, mNom.height());
    y += mNom.height() + Espace::xs;
    m.numero = QRect(gauche, y, largeur, mPetite.height());
    y += mPetite.height() + Espace::xs;
    const int hauteurPilule = qMax(Hauteur::pastille, mPilule.height() + 6);
    const int largeurPilule =
        qMin(largeur, Dessin::largeurPilule(policePilule(base), index.data(DelegueLot::RoleStatut).toString()));
    m.pilule = QRect(gauche, y, largeurPilule, hauteurPilule);
    const int largeurQuantite = mPetite.horizontalAdvance(index.data(DelegueLot::RoleQuantite).toString());
    // The pill and the quantity share a line when both fit with their gap; a sum exactly equal to
    // the width still fits.
    if (largeurPilule + Espace::s + largeurQuantite <= largeur) {
        m.quantite = QRect(m.pilule.right() + 1 + Espace::s, y, largeur - largeurPilule - Espace::s, hauteurPilule);
        y += hauteurPilule;
    } else {
        // A wrapping row: the quantity goes under the pill, on as many lines as it needs.
        y += hauteurPilule + Espace::xs;
        // The height of 65536 stands for no limit, so the measured height depends on the wrapping
        // alone.
        const int hauteur =
            mPetite
                .boundingRect(
                    QRect(0, 0, largeur, 1 << 16), Qt::TextWordWrap, index.data(DelegueLot::RoleQuantite).toString())
                .height();
        // An empty quantity still keeps one line.
        m.quantite = QRect(gauche, y, largeur, qMax(hauteur, mPetite.height()));
        y += m.quantite.height();
    }
    // The taller of the text column and the thumbnail decides. When the texts are shorter, the
    // card is 56 plus the two margins high.
    m.carte.setHeight(qMax(y, m.vignette.bottom() + 1) + marge - zone.top());

    const int hauteurDroite = mCout.height() + Espace::xs + mLegende.height();
    // Centres the cost and its caption on the final height, so this has to come after setHeight().
    const int haut = m.carte.top() + (m.carte.height() - hauteurDroite) / 2;
    const int droite = dedans.right() + 1 - largeurCout;
    m.cout = QRect(droite, haut, largeurCout, mCout.height());
    m.legende = QRect(droite, haut + mCout.height() + Espace::xs, largeurCout, mLegende.height());
    return m;
}

bool derniere(const QModelIndex &index)
{
    return index.row() == index.model()->rowCount() - 1;
}

}

DelegueLot::DelegueLot(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueLot::~DelegueLot() = default;

void DelegueLot::definirMargeBas(int marge)
{
    // Only stored: a view that has already measured its rows shows it once it asks for their sizes
    // again.
    m_margeBas = marge;
}

QSize DelegueLot::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The card is as wide as the view's viewport (the rectangle the view passes may be an older item's), so that
    // the height worked out here is the one the card is painted with.
    int largeur = option.rect.width();
    if (const auto *vue = qobject_cast<const QAbstractScrollArea *>(option.widget))
        largeur = vue->viewport()->width();
    largeur = qMax(1, largeur);
    const Mise m = disposer(option.font, QRect(0, 0, largeur, 0), index);
    // The gap and the last row's extra room belong to the item but not to the card.
    return { largeur, m.carte.height() + ecart + (derniere(index) ? m_margeBas : 0) };
}

void DelegueLot::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &theme = themeCourant();
    const QFont &base = option.font;
    // option.rect includes the gap below the card; disposer() replaces that height with the card's
    // own, so the gap stays unpainted.
    const Mise m = disposer(base, option.rect, index);
    // The painter is shared by the rows of the view, so its hints, font and pen are put back at
    // the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath forme;
    // The half-pixel inset centres the 1-wide outline on whole pixels, which keeps its straight
    // edges sharp and inside the card.
    forme.addRoundedRect(QRectF(m.carte).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
    p->fillPath(forme, theme.surface);
    if (option.state & QStyle::State_MouseOver) {
        QColor survol = theme.texte;
        survol.setAlphaF(0.04f);
        p->fillPath(forme, survol);
    }
    p->setPen(QPen(option.state & QStyle::State_HasFocus ? theme.primaireLisible : theme.bordure, 1));
    p->drawPath(forme);

    // Until the photo is loaded the role converts to a null image, and the state passed beside it
    // tells which case applies.
    DelegueProduit::peindreVignette(
        *p, m.vignette, index.data(RoleEtatPhoto).toInt(), index.data(RolePhoto).value<QImage>());

    auto ecrire = [p](const QRect &zone,
                      const QFont &f,
                      const QColor &couleur,
                      const QString &texte,
                      int alignement,
                      Qt::TextElideMode coupe = Qt::ElideRight) {
        p->setFont(f);
        p->setPen(couleur);
        p->drawText(zone, alignement | Qt::AlignVCenter, QFontMetrics(f).elidedText(texte, coupe, zone.width()));
    };
    ecrire(m.nom, policeNom(base), theme.texte, index.data(Qt::DisplayRole).toString(), Qt::AlignLeft);
    ecrire(m.numero, policePetite(base), theme.texteSecondaire, index.data(RoleNumero).toString(), Qt::AlignLeft);

    const QColor couleur = index.data(RoleCouleurStatut).value<QColor>();
    QColor fond = couleur;
    // The pill's background is the status colour at 14 % opacity, so one role supplies both.
    fond.setAlphaF(0.14f);
    const QFont fPilule = policePilule(base);
    // Elided only when the pill had to be narrower than its text.
    QString statut = index.data(RoleStatut).toString();
    // A pill measured without text gives the width taken around the label. If that were 20 and the
    // pill 100 wide, the label would be cut to 80.
    if (Dessin::largeurPilule(fPilule, statut) > m.pilule.width())
        statut = QFontMetrics(fPilule).elidedText(
            statut, Qt::ElideRight, m.pilule.width() - Dessin::largeurPilule(fPilule, {}));
    Dessin::pilule(*p, QRectF(m.pilule), statut, fPilule, couleur, fond);
    p->setFont(policePetite(base));
    p->setPen(theme.texte);
    // Wrapped with the same font, width and flag disposer() measured it with, so the lines fit the
    // rectangle; this text is not elided.
    p->drawText(m.quantite, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, index.data(RoleQuantite).toString());

    ecrire(m.cout, policeCout(base), theme.texte, index.data(RoleCout).toString(), Qt::AlignRight);
    ecrire(
        m.legende, policeLegende(base), theme.texteSecondaire, index.data(RoleLegendeCout).toString(), Qt::AlignRight);
    p->restore();
}
