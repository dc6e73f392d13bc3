#pragma once

#include <QString>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/MetaTable.h"
#include "donnees/base/tables/OperationsTable.h"

class Base;
class QObject;

// The queries the synchronisation and settings screens need beyond the shared ones on Base: small,
// typed, and kept out of the widgets. One class per area; screens hold no SQL of their own.
class RequetesSynchro final
{
public:
    explicit RequetesSynchro(Base &base);

    // One key of the meta table, live (none while the key is absent).
    [[nodiscard]] Vivant<std::optional<MetaData>> *meta(const QString &cle, QObject *parent) const;
    // The outbox operations with that status, live.
    [[nodiscard]] Vivant<std::vector<Operation>> *operationsAuStatut(const QString &statut, QObject *parent) const;
    // Sets an operation's status and marks the entity its payload names; a payload that is not an object undoes both.
    [[nodiscard]] QCoro::Task<void> changerStatut(Operation operation, QString statut, QString etat) const;

private:
    Base &m_base;
};
