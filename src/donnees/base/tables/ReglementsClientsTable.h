/*
 * Describes "reglements_clients" for TableDe through a row struct that carries its table name, key
 * and column list.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "reglements_clients".
struct ReglementsClient {
    // Members are grouped by type, not in column order, so positional initialisation follows this
    // order: devise and etat come before montant, though the table has montant before devise.
    QString id, clientId, devise, etat;
    qint64 montant;
    QDateTime regleLe;

    static constexpr const char *nomTable = "reglements_clients";
    static constexpr const char *nomType = "ReglementsClient";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        return std::tuple{ colonne(&ReglementsClient::id, { .sql = "id" }),
            colonne(&ReglementsClient::clientId, { .sql = "client_id" }),
            colonne(&ReglementsClient::montant, { .sql = "montant" }),
            colonne(&ReglementsClient::devise, { .sql = "devise" }),
            colonne(&ReglementsClient::regleLe, { .sql = "regle_le" }),
            colonne(&ReglementsClient::etat, { .sql = "etat" }) };
    }
    bool operator==(const ReglementsClient &) const = default;
};

using ReglementsClientsTable = TableDe<ReglementsClient>;
