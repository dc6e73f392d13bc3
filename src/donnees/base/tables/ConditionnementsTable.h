/*
 * Declares a row of "conditionnements" and the tuple that gives its members their SQL names and
 * column rules.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "conditionnements".
struct Conditionnement {
    QString id, articleId, nom, facteur;
    std::optional<qint64> prixVente;
    std::optional<QString> devisePrix;
    bool estUniteBase;

    static constexpr const char *nomTable = "conditionnements";
    static constexpr const char *nomType = "Conditionnement";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // facteur is a QString, so Decimal is given explicitly, while the integer and boolean
        // columns state no genre. The escaped quotes in the CHECK are SQL identifier quotes around
        // the column name.
        return std::tuple{ colonne(&Conditionnement::id, { .sql = "id" }),
            colonne(&Conditionnement::articleId, { .sql = "article_id" }),
            colonne(&Conditionnement::nom, { .sql = "nom" }),
            colonne(&Conditionnement::facteur, { .sql = "facteur", .genre = Genre::Decimal }),
            colonne(&Conditionnement::prixVente, { .sql = "prix_vente" }),
            colonne(&Conditionnement::devisePrix, { .sql = "devise_prix" }),
            colonne(&Conditionnement::estUniteBase,
                { .sql = "est_unite_base", .defaut = "0", .contrainte = "CHECK (\"est_unite_base\" IN (0, 1))" }) };
    }
    // facteur compares as text: rows with "1" and "1.0" are unequal even though the numbers match.
    bool operator==(const Conditionnement &) const = default;
};

using ConditionnementsTable = TableDe<Conditionnement>;
