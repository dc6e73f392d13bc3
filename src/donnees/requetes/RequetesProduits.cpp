/*
 * Reads the category list once, sorted by name, and hands back the database's task without
 * awaiting it.
 */
#include "donnees/requetes/RequetesProduits.h"

#include "donnees/base/Base.h"

RequetesProduits::RequetesProduits(Base &base)
    : m_base(base)
{
}

QCoro::Task<std::vector<Category>> RequetesProduits::categories() const
{
    const auto &categories = m_base.categories();
    return m_base.lire(Select(categories).trierPar(categories.col(&Category::nom).asc()));
}
