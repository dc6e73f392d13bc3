/*
 * Declares a row of "achats" as a plain struct, with a compile-time tuple that ties members to SQL
 * columns through member pointers. AchatsTable is the TableDe template applied to that row.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "achats".
struct Achat {
    QString id, agenceId, etat, statut;
    std::optional<QString> numero, fournisseurId, achetePar;
    qint64 totalPrincipal, resteDuPrincipal;
    QDateTime acheteLe;

    static constexpr const char *nomTable = "achats";
    static constexpr const char *nomType = "Achat";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // Tuple order is the column order and differs from the member order above, where fields
        // are grouped by type. The inner quotes in "'validee'" make the default an SQL string
        // literal.
        return std::tuple{ colonne(&Achat::id, { .sql = "id" }),
            colonne(&Achat::numero, { .sql = "numero" }),
            colonne(&Achat::agenceId, { .sql = "agence_id" }),
            colonne(&Achat::fournisseurId, { .sql = "fournisseur_id" }),
            colonne(&Achat::totalPrincipal, { .sql = "total_principal" }),
            colonne(&Achat::resteDuPrincipal, { .sql = "reste_du_principal" }),
            colonne(&Achat::acheteLe, { .sql = "achete_le" }),
            colonne(&Achat::etat, { .sql = "etat" }),
            colonne(&Achat::statut, { .sql = "statut", .defaut = "'validee'", .depuis = 3 }),
            colonne(&Achat::achetePar, { .sql = "achete_par", .depuis = 3 }) };
    }
    // Optionals take part too: an empty optional differs from one holding an empty string.
    bool operator==(const Achat &) const = default;
};

using AchatsTable = TableDe<Achat>;
