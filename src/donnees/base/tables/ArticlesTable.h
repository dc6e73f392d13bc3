/*
 * Declares a row of "articles" with its nullable texts as optionals, and the tuple that adds SQL
 * names, defaults and a constraint to the members.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "articles".
struct Article {
    QString id, nom, nature, uniteBase;
    std::optional<QString> reference, seuilAlerte, categorieId, photo;
    bool actif;

    static constexpr const char *nomTable = "articles";
    static constexpr const char *nomType = "Article";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // An optional member marks a nullable column, as with reference and photo. seuilAlerte
        // needs its genre spelled out because it is stored in a QString. The default "1" has no
        // inner quotes, so SQL reads it as a number, in line with the CHECK on 0 and 1.
        return std::tuple{ colonne(&Article::id, { .sql = "id" }),
            colonne(&Article::nom, { .sql = "nom" }),
            colonne(&Article::reference, { .sql = "reference" }),
            colonne(&Article::nature, { .sql = "nature" }),
            colonne(&Article::uniteBase, { .sql = "unite_base" }),
            colonne(&Article::seuilAlerte, { .sql = "seuil_alerte", .genre = Genre::Decimal }),
            colonne(&Article::actif, { .sql = "actif", .defaut = "1", .contrainte = "CHECK (\"actif\" IN (0, 1))" }),
            colonne(&Article::categorieId, { .sql = "categorie_id", .depuis = 2 }),
            colonne(&Article::photo, { .sql = "photo", .depuis = 2 }) };
    }
    bool operator==(const Article &) const = default;
};

using ArticlesTable = TableDe<Article>;
