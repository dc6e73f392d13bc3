/*
 * Describes "soldes" for TableDe, with a two-column primary key.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "soldes".
struct Solde {
    QString agenceId, articleId, quantite;

    static constexpr const char *nomTable = "soldes";
    static constexpr const char *nomType = "Solde";
    // These are SQL column names, not member names: agence_id, not agenceId.
    static constexpr const char *clePrimaire[] = { "agence_id", "article_id" };
    static constexpr auto colonnes()
    {
        // The Decimal kind is given explicitly because quantite is held in a QString, like the two
        // ids.
        return std::tuple{ colonne(&Solde::agenceId, { .sql = "agence_id" }),
            colonne(&Solde::articleId, { .sql = "article_id" }),
            colonne(&Solde::quantite, { .sql = "quantite", .genre = Genre::Decimal }) };
    }
    bool operator==(const Solde &) const = default;
};

using SoldesTable = TableDe<Solde>;
