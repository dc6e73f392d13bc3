/*
 * Declares a row of "clients" and the tuple that links its members to SQL columns, with telephone
 * as the one nullable field.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "clients".
struct Client {
    QString id, nom;
    std::optional<QString> telephone;
    qint64 soldeDu;

    static constexpr const char *nomTable = "clients";
    static constexpr const char *nomType = "Client";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // The default 0 belongs to the SQL column, not to the C++ member: soldeDu has no
        // initialiser, so Client{} zeroes it but a plain local "Client c;" leaves it
        // indeterminate.
        return std::tuple{ colonne(&Client::id, { .sql = "id" }),
            colonne(&Client::nom, { .sql = "nom" }),
            colonne(&Client::telephone, { .sql = "telephone" }),
            colonne(&Client::soldeDu, { .sql = "solde_du", .defaut = "0" }) };
    }
    bool operator==(const Client &) const = default;
};

using ClientsTable = TableDe<Client>;
