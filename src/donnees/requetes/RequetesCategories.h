#pragma once

#include <vector>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/CategoriesTable.h"

class Base;
class QObject;

// The queries of the categories screen. UI thread (the rows are read on the database worker).
class RequetesCategories final
{
public:
    explicit RequetesCategories(Base &base);

    // Every category by name, in the database's plain text order (capitals first), live.
    [[nodiscard]] Vivant<std::vector<Category>> *toutes(QObject *parent) const;

private:
    Base &m_base;
};
