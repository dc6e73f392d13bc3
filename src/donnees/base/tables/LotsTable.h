/*
 * Declares a row of "lots" and the tuple that maps its members to SQL columns. Members are grouped
 * by C++ type, while the tuple sets the column order and adds the genres and defaults that the
 * types cannot express.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "lots".
struct Lot {
    QString id, agenceId, produitId, statut, quantiteVisee, etat, details;
    std::optional<QString> numero, conditionnementId, quantiteObtenue, coutUnitaire;
    qint64 coutPrevu;
    std::optional<qint64> coutTotal;
    QDateTime creeLe;

    static constexpr const char *nomTable = "lots";
    static constexpr const char *nomType = "Lot";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // Text, decimals and JSON are alike QString in the struct, so Decimal and Json are written
        // out where they apply. details gets its '{}' from SQL when an insert omits the column; a
        // Lot built in C++ starts with an empty string there instead.
        return std::tuple{ colonne(&Lot::id, { .sql = "id" }),
            colonne(&Lot::numero, { .sql = "numero" }),
            colonne(&Lot::agenceId, { .sql = "agence_id" }),
            colonne(&Lot::produitId, { .sql = "produit_id" }),
            colonne(&Lot::conditionnementId, { .sql = "conditionnement_id" }),
            colonne(&Lot::statut, { .sql = "statut" }),
            colonne(&Lot::quantiteVisee, { .sql = "quantite_visee", .genre = Genre::Decimal }),
            colonne(&Lot::quantiteObtenue, { .sql = "quantite_obtenue", .genre = Genre::Decimal }),
            colonne(&Lot::coutPrevu, { .sql = "cout_prevu", .defaut = "0" }),
            colonne(&Lot::coutTotal, { .sql = "cout_total" }),
            colonne(&Lot::coutUnitaire, { .sql = "cout_unitaire", .genre = Genre::Decimal }),
            colonne(&Lot::creeLe, { .sql = "cree_le" }),
            colonne(&Lot::etat, { .sql = "etat" }),
            colonne(&Lot::details, { .sql = "details", .genre = Genre::Json, .defaut = "'{}'" }) };
    }
    // QDateTime equality compares the moment, so creeLe matches across time zones, but details
    // compares as text: the same JSON with other spacing is unequal.
    bool operator==(const Lot &) const = default;
};

using LotsTable = TableDe<Lot>;
