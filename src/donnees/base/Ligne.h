#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Valeur.h"

// One result row: the values keyed by the result's column names ("nom", or "articles.nom" in joins).
class Ligne
{
public:
    Ligne(std::shared_ptr<const std::vector<std::string>> noms, std::vector<ValeurSql> valeurs);

    // The value under that key, or nullptr when the row has no such column.
    [[nodiscard]] const ValeurSql *valeur(std::string_view cle) const;
    [[nodiscard]] const std::vector<ValeurSql> &valeurs() const
    {
        return m_valeurs;
    }
    // For the reader that fills one row object again for each row of a result.
    [[nodiscard]] std::vector<ValeurSql> &valeursARemplir()
    {
        return m_valeurs;
    }
    // The column names, shared by every row of one result.
    [[nodiscard]] const std::shared_ptr<const std::vector<std::string>> &noms() const
    {
        return m_noms;
    }
    // Position of the column with that key, or -1.
    [[nodiscard]] int indice(std::string_view cle) const;

private:
    std::shared_ptr<const std::vector<std::string>> m_noms;
    std::vector<ValeurSql> m_valeurs;
};
