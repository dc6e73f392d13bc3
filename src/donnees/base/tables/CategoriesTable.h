/*
 * Declares a row of "categories", two required texts, with the tuple of its columns; the row type
 * is Category while the table alias is CategoriesTable.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "categories".
struct Category {
    QString id, nom;

    static constexpr const char *nomTable = "categories";
    static constexpr const char *nomType = "Category";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        return std::tuple{ colonne(&Category::id, { .sql = "id" }), colonne(&Category::nom, { .sql = "nom" }) };
    }
    bool operator==(const Category &) const = default;
};

using CategoriesTable = TableDe<Category>;
