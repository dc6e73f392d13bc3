/*
 * Declares a row of "agences" and the tuple that maps its two text members to SQL columns, then
 * names TableDe applied to it AgencesTable.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "agences".
struct Agence {
    QString id, nom;

    static constexpr const char *nomTable = "agences";
    static constexpr const char *nomType = "Agence";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        return std::tuple{ colonne(&Agence::id, { .sql = "id" }), colonne(&Agence::nom, { .sql = "nom" }) };
    }
    bool operator==(const Agence &) const = default;
};

using AgencesTable = TableDe<Agence>;
