#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ClientsTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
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

// What the edit of one stored sale starts from, read in one database job.
struct DonneesCorrection {
    // In their stored order.
    std::vector<VenteLigne> lignes;
    std::vector<VentePaiement> paiements;
    // The lines' articles and packagings that are still stored, by id.
    QHash<QString, Article> articles;
    QHash<QString, Conditionnement> conditionnements;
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
    // The lines and payments of the sale `venteId`, the rows its lines name and its customer `clientId`.
    [[nodiscard]] QCoro::Task<DonneesCorrection> donneesCorrection(
        QString venteId, std::optional<QString> clientId) const;

private:
    Base &m_base;
};
