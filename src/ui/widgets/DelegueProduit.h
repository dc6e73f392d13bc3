#pragma once

#include <QStyledItemDelegate>

class QImage;

// Paints a product of the products tab as a card: the thumbnail, the name on up to two lines, the reference, the
// status badge and, on the right, the base price. The last card keeps room under it for the floating add button.
// The model gives each part under a role below; the name is the display role.
class DelegueProduit final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueProduit)

public:
    enum Role {
        RoleId = Qt::UserRole + 200, // QString
        RoleReference, // QString, empty for none
        RoleBadge, // QString, empty for no status
        RoleCouleurBadge, // QColor
        RolePrix, // QString
        RoleEtatPhoto, // int: one of EtatPhoto
        RolePhoto, // QImage, once loaded
    };
    enum EtatPhoto { SansPhoto, PhotoEnChargement, PhotoChargee, PhotoEnEchec };

    static constexpr int cote = 56;

    explicit DelegueProduit(QObject *parent = nullptr);
    ~DelegueProduit() override;

    // Room left under the last card.
    void definirMargeBas(int marge);

    // A thumbnail in one of the EtatPhoto states, as the cards of article lists draw it.
    static void peindreVignette(QPainter &p, const QRect &zone, int etat, const QImage &image);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_margeBas = 0;
};
