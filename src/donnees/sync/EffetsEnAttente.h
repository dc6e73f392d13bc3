#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "domaine/Decimal.h"

#include <nlohmann/json_fwd.hpp>

class Taux;
class Transaction;

// What the outbox operations still waiting to be pushed have done to stock balances and customer debts, so that a
// pulled balance or debt gets them added back instead of undoing the device's own work. Rebuilt from the outbox at
// the start of every pulled page, inside that page's transaction. Worker thread, one job at a time.
class EffetsEnAttente final
{
public:
    using Json = nlohmann::ordered_json;

    // Empties both maps and refills them from every pending operation. Throws (and so fails the page) when a
    // pending payload cannot be read: not an object, a key of the wrong type, a quantity or factor that is no
    // decimal, or a conversion the operation's rate cannot make.
    void recalculer(Transaction &t, const std::optional<QString> &devisePrincipale);
    void vider();

    // The signed change of the balance of an article at an agency, in base units; none when nothing is pending.
    [[nodiscard]] std::optional<Decimal> stock(const QString &agenceId, const QString &articleId) const;
    // The change of a customer's debt in minor units of the main currency; 0 when nothing is pending.
    [[nodiscard]] qint64 dette(const QString &clientId) const;

    [[nodiscard]] const QHash<QString, Decimal> &stocks() const
    {
        return m_stock;
    }
    [[nodiscard]] const QHash<QString, qint64> &dettes() const
    {
        return m_dettes;
    }

    [[nodiscard]] static QString cleStock(const QString &agenceId, const QString &articleId);

private:
    void _vente(Transaction &t, const Json &payload, const std::optional<QString> &devisePrincipale);
    void _reglement(const Json &payload, const QString &devisePrincipale);
    // Adds quantite × factor of each line to the agency's balances, with the given sign.
    void _lignes(Transaction &t, const Json &payload, int signe, bool seulementStockables);
    void _ajouterStock(const QString &agenceId, const QString &articleId, const Decimal &changement);
    void _ajouterDette(const QString &clientId, qint64 changement);
    [[nodiscard]] static Decimal _facteur(Transaction &t, const std::optional<QString> &conditionnementId);
    [[nodiscard]] static bool _stockable(Transaction &t, const QString &articleId);
    [[nodiscard]] static Taux _tauxOperation(const Json &payload);

    QHash<QString, Decimal> m_stock;
    QHash<QString, qint64> m_dettes;
};
