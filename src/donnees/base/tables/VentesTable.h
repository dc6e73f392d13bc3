/*
 * Describes "ventes" for TableDe; the row struct is also a plain value that can be compared member
 * by member.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "ventes".
struct Vente {
    QString id, numero, agenceId, devise, statut, etat;
    // An empty optional stands for SQL null, which stays distinct from an empty string.
    std::optional<QString> clientId, venduPar;
    // Without initialisers these four are indeterminate after `Vente v;`, so create rows with
    // braces or set every one.
    qint64 total, paye, rendu, resteDu;
    QDateTime venduLe;

    static constexpr const char *nomTable = "ventes";
    static constexpr const char *nomType = "Vente";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // vendu_par is the only column with a depuis value, 3; the default of statut is SQL text
        // with its quotes included.
        return std::tuple{ colonne(&Vente::id, { .sql = "id" }),
            colonne(&Vente::numero, { .sql = "numero" }),
            colonne(&Vente::agenceId, { .sql = "agence_id" }),
            colonne(&Vente::clientId, { .sql = "client_id" }),
            colonne(&Vente::devise, { .sql = "devise" }),
            colonne(&Vente::total, { .sql = "total" }),
            colonne(&Vente::paye, { .sql = "paye" }),
            colonne(&Vente::rendu, { .sql = "rendu" }),
            colonne(&Vente::resteDu, { .sql = "reste_du" }),
            colonne(&Vente::statut, { .sql = "statut", .defaut = "'validee'" }),
            colonne(&Vente::venduLe, { .sql = "vendu_le" }),
            colonne(&Vente::etat, { .sql = "etat" }),
            colonne(&Vente::venduPar, { .sql = "vendu_par", .depuis = 3 }) };
    }
    bool operator==(const Vente &) const = default;
};

using VentesTable = TableDe<Vente>;
