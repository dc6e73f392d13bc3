#pragma once

#include <QStyledItemDelegate>

// Paints a batch of the production list as a card: the product's thumbnail, its name ("—" when the product is not
// on the device), the batch number or "Provisoire", the status pill followed by the quantity (on a line of its own
// when the two do not fit side by side), and on the right the cost over its caption. The card is as wide as the
// view, so nothing scrolls sideways; the last one keeps room under it for the floating button. The model gives each
// part under a role below; the product's name is the display role.
class DelegueLot final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueLot)

public:
    enum Role {
        RoleId = Qt::UserRole + 300, // QString
        RoleNumero, // QString: the number or "Provisoire"
        RoleStatut, // QString: the status label
        RoleCouleurStatut, // QColor
        RoleQuantite, // QString
        RoleCout, // QString: the total cost once known, else the planned cost
        RoleLegendeCout, // QString: "Coût total" or "Coût prévu"
        RoleEtatPhoto, // int: one of DelegueProduit::EtatPhoto
        RolePhoto, // QImage, once loaded
    };

    static constexpr int cote = 56;

    explicit DelegueLot(QObject *parent = nullptr);
    ~DelegueLot() override;

    // Room left under the last card.
    void definirMargeBas(int marge);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_margeBas = 0;
};
