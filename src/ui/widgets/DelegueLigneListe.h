#pragma once

#include <QStyledItemDelegate>

#include "ui/widgets/ContenuLigne.h"

// Paints a model's items as list rows (the same row as LigneListe) in a QListView. The model gives each part of the
// row under a role below; the title is the display role.
class DelegueLigneListe final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueLigneListe)

public:
    enum Role {
        RoleIcone = Qt::UserRole + 100, // QString, Material name
        RoleCouleur, // QColor
        RoleInitiales, // QString
        RoleSousTitre, // QString
        RoleFin, // QString
        RoleBadge, // QString
        RoleCouleurBadge, // QColor
        RoleSansChevron, // bool
        RoleCouleurFin, // QColor
    };

    explicit DelegueLigneListe(QObject *parent = nullptr);
    ~DelegueLigneListe() override;

    // The row an item shows.
    [[nodiscard]] static ContenuLigne contenu(const QModelIndex &index);
    // The width a row of this view is painted at: its viewport's.
    [[nodiscard]] static int largeurLigne(const QStyleOptionViewItem &option);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
