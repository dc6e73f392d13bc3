/*
 * Describes the "operations" table at compile time: the row struct lists its own columns as member
 * pointers with SQL options, and TableDe turns that description into the table type.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "operations".
struct Operation {
    // The integers have no initialiser, so `Operation o;` leaves them indeterminate while
    // `Operation o{};` zeroes them.
    qint64 ordre, essais;
    QString id, type, payload, statut;
    QDateTime creeLe;
    std::optional<QString> erreur;

    static constexpr const char *nomTable = "operations";
    static constexpr const char *nomType = "Operation";
    static constexpr const char *clePrimaire[] = { "ordre" };
    static constexpr auto colonnes()
    {
        // A tuple, because the member pointers differ in type. payload and erreur name Genre::Json
        // since their text type alone does not say that they hold JSON.
        return std::tuple{ colonne(&Operation::ordre, { .sql = "ordre", .contrainte = "PRIMARY KEY AUTOINCREMENT" }),
            colonne(&Operation::id, { .sql = "id", .contrainte = "UNIQUE" }),
            colonne(&Operation::type, { .sql = "type" }),
            colonne(&Operation::payload, { .sql = "payload", .genre = Genre::Json }),
            colonne(&Operation::creeLe, { .sql = "cree_le" }),
            colonne(&Operation::statut, { .sql = "statut", .defaut = "'en_attente'" }),
            colonne(&Operation::erreur, { .sql = "erreur", .genre = Genre::Json }),
            colonne(&Operation::essais, { .sql = "essais", .defaut = "0" }) };
    }
    bool operator==(const Operation &) const = default;
};

using OperationsTable = TableDe<Operation>;
