/*
 * Finds a row's values by column name with a linear, case-sensitive scan in which the first of two
 * equal names wins.
 */
#include "Ligne.h"

Ligne::Ligne(std::shared_ptr<const std::vector<std::string>> noms, std::vector<ValeurSql> valeurs)
    : m_noms(std::move(noms))
    , m_valeurs(std::move(valeurs))
{
}

const ValeurSql *Ligne::valeur(std::string_view cle) const
{
    // Rows are narrow; a scan beats hashing the key.
    const auto &noms = *m_noms;
    // Bounding by both sizes makes a name without a value read as absent.
    for (size_t i = 0; i < noms.size() && i < m_valeurs.size(); ++i) {
        if (noms[i] == cle)
            return &m_valeurs[i];
    }
    return nullptr;
}

int Ligne::indice(std::string_view cle) const
{
    const auto &noms = *m_noms;
    for (size_t i = 0; i < noms.size(); ++i) {
        if (noms[i] == cle)
            return int(i);
    }
    return -1;
}
