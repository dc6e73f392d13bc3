/*
 * Describes "vente_lignes" for TableDe through a row struct that names its columns by member
 * pointer.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "vente_lignes".
struct VenteLigne {
    // quantite sits with the ids because it is text; its Decimal kind appears only in colonnes().
    QString id, venteId, articleId, conditionnementId, quantite;
    qint64 prixUnitaire, montant;

    static constexpr const char *nomTable = "vente_lignes";
    static constexpr const char *nomType = "VenteLigne";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // The order follows the table's columns, not the members above: prix_unitaire and montant
        // come last in both, but a new text column would be declared above them and could be
        // listed after them.
        return std::tuple{ colonne(&VenteLigne::id, { .sql = "id" }),
            colonne(&VenteLigne::venteId, { .sql = "vente_id" }),
            colonne(&VenteLigne::articleId, { .sql = "article_id" }),
            colonne(&VenteLigne::conditionnementId, { .sql = "conditionnement_id" }),
            colonne(&VenteLigne::quantite, { .sql = "quantite", .genre = Genre::Decimal }),
            colonne(&VenteLigne::prixUnitaire, { .sql = "prix_unitaire" }),
            colonne(&VenteLigne::montant, { .sql = "montant" }) };
    }
    bool operator==(const VenteLigne &) const = default;
};

using VenteLignesTable = TableDe<VenteLigne>;
