#pragma once

#include <QStyledItemDelegate>

// Paints ModeleTiers: the heading as a small upper-case caption, the other rows as the kit's list rows with the
// selection frame and the check mark the model asks for.
class DelegueTiers final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueTiers)

public:
    explicit DelegueTiers(QObject *parent = nullptr);
    ~DelegueTiers() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
