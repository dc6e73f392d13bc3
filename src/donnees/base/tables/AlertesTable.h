/*
 * Declares a row of "alertes" and its column tuple, where quantite is a decimal carried as text.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "alertes".
struct Alerte {
    QString id, agenceId, articleId, quantite;

    static constexpr const char *nomTable = "alertes";
    static constexpr const char *nomType = "Alerte";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // quantite is a QString like its neighbours, so its C++ type cannot show that it is a
        // decimal; the genre has to be stated.
        return std::tuple{ colonne(&Alerte::id, { .sql = "id" }),
            colonne(&Alerte::agenceId, { .sql = "agence_id" }),
            colonne(&Alerte::articleId, { .sql = "article_id" }),
            colonne(&Alerte::quantite, { .sql = "quantite", .genre = Genre::Decimal }) };
    }
    bool operator==(const Alerte &) const = default;
};

using AlertesTable = TableDe<Alerte>;
