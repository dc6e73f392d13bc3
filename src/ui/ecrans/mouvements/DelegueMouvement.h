#pragma once

#include <QStyledItemDelegate>

// Paints the movement list: a small day header, or a movement row with its round arrow (entries green pointing in,
// exits red pointing out), the article over the type, and at the right the signed quantity over the time. UI thread.
class DelegueMouvement final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueMouvement)

public:
    explicit DelegueMouvement(QObject *parent = nullptr);
    ~DelegueMouvement() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
