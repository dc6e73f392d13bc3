#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "domaine/TicketTexte.h"
#include "donnees/base/tables/ClientsTable.h"
#include "donnees/base/tables/VenteLignesTable.h"
#include "donnees/base/tables/VentePaiementsTable.h"
#include "donnees/base/tables/VentesTable.h"

#include <nlohmann/json.hpp>

class Base;

// What a receipt needs of one stored sale, already read from the local database.
struct DonneesTicket {
    Vente vente;
    // In their stored order.
    std::vector<VenteLigne> lignes;
    std::vector<VentePaiement> paiements;
    // Names of the lines' articles and packagings that are still stored, by id.
    QHash<QString, QString> nomsArticles;
    QHash<QString, QString> nomsConditionnements;
    // The meta value "agences", and the name of the sale's agency in the agencies table.
    std::optional<QString> agencesMeta;
    std::optional<QString> nomAgenceTable;
    // The sale's customer when it has one and it is stored.
    std::optional<Client> client;
};

// The receipt record and the customer's phone (none without a customer, an unknown customer or no phone).
using TicketEtTelephone = std::pair<TicketTexte, std::optional<QString>>;

// The receipt of a sale from its stored rows and the session's company map. Pure; any thread. Throws
// std::runtime_error when the "agences" value is not a list of agencies.
[[nodiscard]] TicketEtTelephone ticketDeVente(const DonneesTicket &donnees, const nlohmann::ordered_json &entreprise);

// Reads the sale `venteId` and what its receipt names, in one database job. Throws ErreurBase when the sale is not
// stored. UI thread.
QCoro::Task<DonneesTicket> lireDonneesTicket(Base *base, QString venteId);

// lireDonneesTicket, then the receipt. UI thread.
QCoro::Task<TicketEtTelephone> ticketDeVente(Base *base, nlohmann::ordered_json entreprise, QString venteId);
