#pragma once

#include <optional>
#include <vector>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/ClientsTable.h"

class Base;
class QObject;

// The queries of the customer screens. UI thread (the rows are read on the database worker).
class RequetesClients final
{
public:
    static constexpr int limiteListe = 300;

    explicit RequetesClients(Base &base);

    // The first customers by name, live; with a search, those whose name (case folded) or phone contains it.
    [[nodiscard]] Vivant<std::vector<Client>> *parNom(const QString &recherche, QObject *parent) const;
    // One customer, live; none once deleted.
    [[nodiscard]] Vivant<std::optional<Client>> *client(const QString &id, QObject *parent) const;

private:
    Base &m_base;
};
