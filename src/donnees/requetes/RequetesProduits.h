#pragma once

#include <QCoroTask>
#include <vector>

#include "donnees/base/tables/CategoriesTable.h"

class Base;

// The reads of the products screens that no other screen shares. UI thread (the rows are read on the database
// worker); database failures propagate.
class RequetesProduits final
{
public:
    explicit RequetesProduits(Base &base);

    // Every category by name, read once: the product list reloads on its own triggers, not on every write.
    [[nodiscard]] QCoro::Task<std::vector<Category>> categories() const;

private:
    Base &m_base;
};
