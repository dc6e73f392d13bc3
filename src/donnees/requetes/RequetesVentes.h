#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/tables/ClientsTable.h"
#include "donnees/base/tables/VenteLignesTable.h"
#include "donnees/base/tables/VentePaiementsTable.h"
#include "donnees/base/tables/VentesTable.h"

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

// The reads of stored sales. UI thread (the rows are read on the database worker).
class RequetesVentes final
{
public:
    explicit RequetesVentes(Base &base);

    // The sale `venteId` and what its receipt names, in one database job. Throws ErreurBase when the sale is not
    // stored.
    [[nodiscard]] QCoro::Task<DonneesTicket> donneesTicket(QString venteId) const;

private:
    Base &m_base;
};
