#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "domaine/Decimal.h"
#include "donnees/sync/ContexteEcriture.h"

#include <nlohmann/json_fwd.hpp>

class SchemaBase;
class Taux;
class Transaction;
struct Lot;

// The steps that every local write shares, run on the database worker inside the write's transaction: one object
// per job, holding the transaction, the session values copied before the job was posted and the write's instant.
// Every failure throws and so rolls the whole write back.
class EcritureEnCours final
{
public:
    EcritureEnCours(Transaction &transaction, ContexteEcriture contexte, QDateTime maintenant);
    Q_DISABLE_COPY_MOVE(EcritureEnCours)

    [[nodiscard]] Transaction &transaction() const
    {
        return m_transaction;
    }
    [[nodiscard]] const SchemaBase &schema() const;
    [[nodiscard]] const QDateTime &maintenant() const
    {
        return m_maintenant;
    }
    [[nodiscard]] const ContexteEcriture &contexte() const
    {
        return m_contexte;
    }
    // Throws ErreurEtat when the session has none.
    [[nodiscard]] QString prefixe() const;
    [[nodiscard]] QString devisePrincipale() const;

    [[nodiscard]] static QString nouvelId();

    // The stored rate of the day; ErreurEtat "Aucun taux du jour : synchronisez d'abord." when there is none.
    [[nodiscard]] Taux tauxLocal();
    // Adds the change (base units, signed) to the agency's balance of the article, creating the row when missing;
    // returns the new balance.
    Decimal bougerStock(const QString &agenceId, const QString &articleId, const Decimal &changement);
    // Adds the change (minor units of the main currency) to the customer's debt; nothing when the customer is
    // unknown here.
    void changerDette(const QString &clientId, std::int64_t changement);
    // 1 without a packaging or for a packaging unknown here.
    [[nodiscard]] Decimal facteur(const std::optional<QString> &conditionnementId);
    // The amount in minor units of the main currency.
    [[nodiscard]] std::int64_t versPrincipale(std::int64_t montant, const QString &devise, const Taux &taux) const;
    // Queues one outbox operation created at this write's instant.
    void operation(const QString &type, const nlohmann::ordered_json &payload);

    // The batch; ErreurEtat "Lot introuvable." or the given message when its status is not allowed.
    [[nodiscard]] Lot lotAuStatut(const QString &id, const QStringList &statuts, const QString &message);
    // The packaging's name, none without an id or for an unknown packaging.
    [[nodiscard]] std::optional<QString> unite(const std::optional<QString> &conditionnementId);
    // The article's name, none for an unknown article.
    [[nodiscard]] std::optional<QString> nom(const QString &articleId);

private:
    Transaction &m_transaction;
    ContexteEcriture m_contexte;
    QDateTime m_maintenant;
};
