/*
 * Supplies the category list as a live query sorted by name, whose result object is handed the
 * caller's parent.
 */
#include "donnees/requetes/RequetesCategories.h"

#include "donnees/base/Base.h"

RequetesCategories::RequetesCategories(Base &base)
    : m_base(base)
{
}

Vivant<std::vector<Category>> *RequetesCategories::toutes(QObject *parent) const
{
    const auto &categories = m_base.categories();
    return m_base.surveiller(Select(categories).trierPar(categories.col(&Category::nom).asc()), parent);
}
