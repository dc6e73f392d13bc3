#pragma once

#include <QStyledItemDelegate>

// Paints one balance of the stock screen as a card: the article's name, its balance (in the error colour below 0)
// and, for a user who may adjust, an outlined button at the right. A click on an enabled button emits `ajuster`
// with the row. No widget per row: the view scrolls painted rows. UI thread.
class DelegueStock final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueStock)

public:
    explicit DelegueStock(QObject *parent = nullptr);
    ~DelegueStock() override;

    // The button every row shows: hidden without `visible`.
    void definirBouton(bool visible, bool actif, const QString &libelle);
    [[nodiscard]] bool boutonVisible() const;
    [[nodiscard]] bool boutonActif() const;
    [[nodiscard]] QString libelleBouton() const;
    // Where a row's button lies inside its item rectangle, in the given font.
    [[nodiscard]] QRect zoneBouton(const QRect &ligne, const QFont &police) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void ajuster(int rang);

protected:
    bool editorEvent(QEvent *evenement,
        QAbstractItemModel *modele,
        const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    bool m_visible = false;
    bool m_actif = false;
    QString m_libelle;
};
