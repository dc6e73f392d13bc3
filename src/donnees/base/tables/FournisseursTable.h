/*
 * Declares a row of "fournisseurs", with its column tuple and the TableDe alias built on it.
 */
#pragma once

#include "donnees/base/Enregistrement.h"

// One row of "fournisseurs".
struct Fournisseur {
    QString id, nom;
    std::optional<QString> telephone;

    static constexpr const char *nomTable = "fournisseurs";
    static constexpr const char *nomType = "Fournisseur";
    static constexpr const char *clePrimaire[] = { "id" };
    static constexpr auto colonnes()
    {
        // nom is a plain QString and telephone an optional, which is what separates the required
        // column from the nullable one here.
        return std::tuple{ colonne(&Fournisseur::id, { .sql = "id" }),
            colonne(&Fournisseur::nom, { .sql = "nom" }),
            colonne(&Fournisseur::telephone, { .sql = "telephone" }) };
    }
    bool operator==(const Fournisseur &) const = default;
};

using FournisseursTable = TableDe<Fournisseur>;
