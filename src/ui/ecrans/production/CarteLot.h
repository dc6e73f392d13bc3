#pragma once

#include <QWidget>
#include <optional>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/LotsTable.h"

class Carte;
class Fournisseurs;
class L;
class PastilleStatut;
class QLabel;

// One batch of the production list: the product's thumbnail and name ("—" when the product is not on the device),
// the batch number or "Provisoire", the status pill with the targeted or obtained quantity, and the total cost once
// the server gave it, else the planned cost. A tap opens the batch sheet. UI thread.
class CarteLot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarteLot)

public:
    CarteLot(Fournisseurs &fournisseurs,
        const L &l,
        Lot lot,
        std::optional<Article> produit,
        const QString &devise,
        QWidget *parent = nullptr);
    ~CarteLot() override;

    [[nodiscard]] const Lot &lot() const;

    // The quantity line of a card: the obtained quantity once there is one, else the target.
    [[nodiscard]] static QString texteQuantite(const L &l, const Lot &lot);

private:
    void ouvrir();

    Fournisseurs &m_fournisseurs;
    const Lot m_lot;
};
