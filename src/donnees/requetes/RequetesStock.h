#pragma once

#include <QStringList>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/AlertesTable.h"
#include "donnees/base/tables/ArticlesTable.h"

class Base;
class QObject;

// The queries of the stock screen besides Base::soldesAgence. UI thread (the rows are read on the database worker).
class RequetesStock final
{
public:
    explicit RequetesStock(Base &base);

    // The discrepancies the server reported for an agency, in the table's stored order, live.
    [[nodiscard]] Vivant<std::vector<Alerte>> *alertes(const QString &agenceId, QObject *parent) const;
    // The articles among these ids, once (in no particular order).
    [[nodiscard]] QCoro::Task<std::vector<Article>> articles(const QStringList &ids) const;

private:
    Base &m_base;
};
