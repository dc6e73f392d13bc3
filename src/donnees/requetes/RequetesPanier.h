#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "donnees/base/tables/ClientsTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"

class Base;

// The reads of the cart sheet. UI thread (the rows are read on the database worker); the Base must outlive the
// tasks, which hold no reference to this object.
class RequetesPanier final
{
public:
    explicit RequetesPanier(Base &base);

    // Every packaging of these articles, in one query.
    [[nodiscard]] QCoro::Task<std::vector<Conditionnement>> conditionnements(const QStringList &articleIds) const;
    // Customers by name, ascending, at most `limite`; with a search (trimmed, case folded), only those whose name
    // contains it or whose phone, spaces removed, contains it without its spaces. The search is a plain text: "%"
    // and "_" are no wildcards.
    [[nodiscard]] QCoro::Task<std::vector<Client>> clientsParNom(QString recherche, qint64 limite) const;
    [[nodiscard]] QCoro::Task<std::optional<Client>> client(const QString &id) const;

    // The packagings grouped by article, each group by factor ascending (an unreadable factor counts as 1; equal
    // factors keep the order given). Pure.
    [[nodiscard]] static QHash<QString, QList<Conditionnement>> parArticle(
        const std::vector<Conditionnement> &conditionnements);

private:
    Base &m_base;
};
