/*
 * Describes the "meta" table as one text value per text key: the generic TableDe is instantiated
 * on the row struct, whose static members give its name, key and columns.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "meta".
struct MetaData {
    QString cle, valeur;

    static constexpr const char *nomTable = "meta";
    static constexpr const char *nomType = "MetaData";
    static constexpr const char *clePrimaire[] = { "cle" };
    static constexpr auto colonnes()
    {
        return std::tuple{ colonne(&MetaData::cle, { .sql = "cle" }), colonne(&MetaData::valeur, { .sql = "valeur" }) };
    }
    bool operator==(const MetaData &) const = default;
};

using MetaTable = TableDe<MetaData>;
