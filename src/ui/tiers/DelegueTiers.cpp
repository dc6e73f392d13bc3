/*
 * Draws and measures the chooser's rows from the roles of ModeleTiers. Both paint and sizeHint
 * branch on RoleEntete: the heading has its own small drawing, and the other rows go through
 * PeintureLigne with the content DelegueLigneListe reads from the index. The two methods must stay
 * in step: they use the same heading font, and the 4 pixels sizeHint adds are the 2 that paint
 * trims above and below.
 */
#include "ui/tiers/DelegueTiers.h"

#include <QPainter>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/tiers/ModeleTiers.h"
#include "ui/widgets/DelegueLigneListe.h"

namespace
{
constexpr int coche = 22;
}

DelegueTiers::DelegueTiers(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueTiers::~DelegueTiers() = default;

void DelegueTiers::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &t = themeCourant();
    if (index.data(ModeleTiers::RoleEntete).toBool()) {
        painter->save();
        painter->setFont(police(option.font, Typo::Legende, QFont::Bold));
        painter->setPen(t.texteSecondaire);
        painter->drawText(option.rect.adjusted(Espace::l, 0, -Espace::l, -Espace::xs),
            Qt::AlignLeft | Qt::AlignBottom,
            index.data(Qt::DisplayRole).toString().toUpper());
        painter->restore();
        return;
    }
    const QRect zone = option.rect.adjusted(0, 2, 0, -2);
    const bool survol = option.state.testFlag(QStyle::State_MouseOver);
    PeintureLigne::peindre(*painter,
        zone,
        option.font,
        DelegueLigneListe::contenu(index),
        survol,
        option.state.testFlag(QStyle::State_HasFocus),
        true);
    // The view shares one painter between rows, so the pen, brush and antialiasing set below must
    // not leak into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ModeleTiers::RoleChoisi).toBool()) {
        painter->setPen(QPen(t.primaire, 2));
        painter->setBrush(Qt::NoBrush);
        // A 2-pixel pen is centred on its path; the inset of 1 keeps the whole stroke inside the
        // row.
        painter->drawRoundedRect(QRectF(zone).adjusted(1, 1, -1, -1), Rayon::petit, Rayon::petit);
    }
    // The mark is drawn over the finished row at its right end. The model asks for it only on the
    // "none" row, which has no badge to cover.
    if (index.data(ModeleTiers::RoleCoche).toBool()) {
        painter->drawPixmap(zone.right() - Espace::l - coche,
            zone.center().y() - coche / 2,
            Icones::pixmap(u"check_circle", coche, t.primaire, painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

QSize DelegueTiers::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int largeur = DelegueLigneListe::largeurLigne(option);
    if (index.data(ModeleTiers::RoleEntete).toBool())
        return { largeur, QFontMetrics(police(option.font, Typo::Legende, QFont::Bold)).height() + Espace::l };
    return { largeur, PeintureLigne::hauteur(option.font, DelegueLigneListe::contenu(index), largeur) + 4 };
}
