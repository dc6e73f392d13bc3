#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "domaine/Panier.h"
#include "donnees/base/tables/ClientsTable.h"
#include "donnees/base/tables/VentesTable.h"

#include <nlohmann/json.hpp>

struct DonneesCorrection;

// The edit of a sale the server holds: the stored sale loaded into a cart, and the corrected sale's body for the
// server. Nothing is written locally; the synchronisation that follows brings the server's version in.

// What the cart sheet starts from when it edits a stored sale.
struct EditionVente {
    std::shared_ptr<Panier> panier;
    // How the sale was settled, as the sheet's starting settlement (a code of typeReglement).
    QString reglement;
    // What the cart's balance owes only to the payments' conversion at today's rate: the sale never owed it.
    std::int64_t resteDeConversion = 0;
    // The sale's customer; a stand-in with its id when the device does not hold it, so the edit keeps it.
    std::optional<Client> client;
};

// Why a stored sale cannot be edited on this device.
enum class RefusEdition {
    // A line's article or packaging is not stored (or its quantity unreadable): the server would drop the line.
    ligneAbsente,
    // Two lines of one packaging at different prices: one cart line cannot carry both.
    prixDifferents,
};

// Loads the sale's lines (stored prices kept, marked as typed) and its payments of at least 1 into a cart in the
// sale's currency at `taux`. The settlement is cash when the sale owed nothing, credit when nothing was paid, a
// deposit otherwise. `nomClientAbsent` names the stand-in customer. Throws ErreurArgument when a price or a payment
// cannot be converted at `taux`.
[[nodiscard]] std::variant<EditionVente, RefusEdition> preparerEdition(
    const Vente &vente, const DonneesCorrection &donnees, const Taux &taux, const QString &nomClientAbsent);

// The body of the corrected sale: "devise", "client_id", "lignes" and "paiements", in this order.
[[nodiscard]] nlohmann::ordered_json corpsCorrection(const Panier &panier, const std::optional<QString> &clientId);
