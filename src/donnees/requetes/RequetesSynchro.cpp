/*
 * Builds two live queries and one transaction on the shared Base. Both reads hand a filtered
 * select and the caller's parent to Base. changerStatut writes instead: it updates the operation's
 * row, then looks in the payload for an "id" and marks that entity, in one transaction.
 */
#include "donnees/requetes/RequetesSynchro.h"

#include <stdexcept>

#include "donnees/base/Base.h"

#include <nlohmann/json.hpp>

RequetesSynchro::RequetesSynchro(Base &base)
    : m_base(base)
{
}

Vivant<std::optional<MetaData>> *RequetesSynchro::meta(const QString &cle, QObject *parent) const
{
    const auto &meta = m_base.meta();
    return m_base.surveillerUn(Select(meta).filtrer(meta.col(&MetaData::cle).egal(cle)), parent);
}

Vivant<std::vector<Operation>> *RequetesSynchro::operationsAuStatut(const QString &statut, QObject *parent) const
{
    const auto &operations = m_base.operations();
    return m_base.surveiller(Select(operations).filtrer(operations.col(&Operation::statut).egal(statut)), parent);
}

QCoro::Task<void> RequetesSynchro::changerStatut(Operation operation, QString statut, QString etat) const
{
    return m_base.transaction(
        [operation = std::move(operation), statut = std::move(statut), etat = std::move(etat)](Transaction &t) {
            const auto &operations = t.schema().operations();
            t.mettreAJour(operations,
                Changement<Operation>().avec(&Operation::statut, statut),
                operations.col(&Operation::id).egal(operation.id));
            // With exceptions off, broken JSON comes back as a discarded value. The throw below
            // then leaves the transaction after the status update was issued, so neither change is
            // kept.
            const auto payload = nlohmann::ordered_json::parse(operation.payload.toStdString(), nullptr, false);
            if (payload.is_discarded() || !payload.is_object())
                throw std::invalid_argument("Charge de l'opération illisible");
            // An object without a text "id" is accepted: the status changes and no entity is
            // marked.
            if (auto cible = payload.find("id"); cible != payload.end() && cible->is_string())
                t.marquerEntite(operation.type, QString::fromStdString(cible->get<std::string>()), etat);
        });
}
