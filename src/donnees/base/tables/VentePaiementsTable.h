/*
 * Describes "vente_paiements" for TableDe, one payment per row and its sale named by venteId.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "vente_paiements".
struct VentePaiement {
    // Positional initialisation goes by this grouping, so devise and mode come before montant,
    // unlike in colonnes().
    QString id, venteId, devise, mode;
    qint64 montant;

    static constexpr const char *nomTable = "vente_paiements";
    static constexpr const char *nomType = "VentePaiement";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        return std::tuple{ colonne(&VentePaiement::id, { .sql = "id" }),
            colonne(&VentePaiement::venteId, { .sql = "vente_id" }),
            colonne(&VentePaiement::montant, { .sql = "montant" }),
            colonne(&VentePaiement::devise, { .sql = "devise" }),
            colonne(&VentePaiement::mode, { .sql = "mode" }) };
    }
    bool operator==(const VentePaiement &) const = default;
};

using VentePaiementsTable = TableDe<VentePaiement>;
