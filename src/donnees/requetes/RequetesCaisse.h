#pragma once

#include <QString>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/tables/CategoriesTable.h"

class Base;

// What one load of the till reads: the sellable articles found by the search, and every category.
struct ChargementCaisse {
    // Base::articlesCaisse: active articles by name, at most 200, with packagings and the agency's stock.
    std::vector<ArticleCaisse> articles;
    // By name ascending.
    std::vector<Category> categories;
};

// The reads of the till. UI thread (the rows are read on the database worker).
class RequetesCaisse final
{
public:
    explicit RequetesCaisse(Base &base);

    // The articles of `agenceId` matching `recherche` and the categories, in one database job.
    [[nodiscard]] QCoro::Task<ChargementCaisse> charger(QString agenceId, QString recherche) const;

private:
    Base &m_base;
};
