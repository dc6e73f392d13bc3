#include "ui/widgets/DelegueLigneListe.h"

#include <QAbstractItemView>
#include <QPainter>

DelegueLigneListe::DelegueLigneListe(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueLigneListe::~DelegueLigneListe() = default;

ContenuLigne DelegueLigneListe::contenu(const QModelIndex &index)
{
    ContenuLigne c;
    c.icone = index.data(RoleIcone).toString();
    c.couleur = index.data(RoleCouleur).value<QColor>();
    c.initiales = index.data(RoleInitiales).toString();
    c.titre = index.data(Qt::DisplayRole).toString();
    c.sousTitre = index.data(RoleSousTitre).toString();
    c.fin = index.data(RoleFin).toString();
    c.couleurFin = index.data(RoleCouleurFin).value<QColor>();
    c.badge = index.data(RoleBadge).toString();
    c.couleurBadge = index.data(RoleCouleurBadge).value<QColor>();
    c.chevron = !index.data(RoleSansChevron).toBool();
    return c;
}

void DelegueLigneListe::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool survol = option.state.testFlag(QStyle::State_MouseOver);
    const bool choisi = option.state.testFlag(QStyle::State_Selected) || option.state.testFlag(QStyle::State_HasFocus);
    PeintureLigne::peindre(*painter,
        option.rect,
        option.font,
        contenu(index),
        survol,
        choisi,
        option.state.testFlag(QStyle::State_Enabled));
}

int DelegueLigneListe::largeurLigne(const QStyleOptionViewItem &option)
{
    if (const auto *vue = qobject_cast<const QAbstractItemView *>(option.widget))
        return vue->viewport()->width();
    return option.rect.width() > 0 ? option.rect.width() : 320;
}

QSize DelegueLigneListe::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // No width of its own: the list view gives each row its viewport's width, and never scrolls sideways. The
    // height follows that width, where texts wrap; the view lays its rows out again when it is resized.
    return { 0, PeintureLigne::hauteur(option.font, contenu(index), largeurLigne(option)) };
}
