#pragma once

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "domaine/Decimal.h"
#include "domaine/Panier.h"
#include "donnees/base/tables/ClientsTable.h"
#include "donnees/sync/VenteLocale.h"

class Fournisseurs;

// What the opener gives the cart sheet; fixed for the sheet's life.
struct ParametresPanier {
    // Edited in place: the opener sees every change after the sheet closes.
    std::shared_ptr<Panier> panier;
    QString agenceId;
    // Agency stock in base units by article id; the till's own map, read at each redraw.
    std::shared_ptr<const QHash<QString, Decimal>> stocks;
    // Called once with every recorded sale, even when the sheet has closed meanwhile.
    std::function<void(VenteLocale)> surVente;
    std::optional<Client> client;
    // Edit mode: the checkout hands the cart and the chosen customer's id to this instead of recording a sale.
    std::function<QCoro::Task<>(Panier, std::optional<QString>)> surValider;
    std::optional<QString> libelleBouton;
};

// The cart sheet: lines, packagings and prices, customer, settlement and payments, checkout. Opened as a bottom
// sheet. UI thread.
class FeuillePanier final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuillePanier)

public:
    FeuillePanier(Fournisseurs &fournisseurs, ParametresPanier parametres, QWidget *parent = nullptr);
    ~FeuillePanier() override;

private:
    Fournisseurs &m_fournisseurs;
    const ParametresPanier m_parametres;
};
