/*
 * Compares stock as Decimal, worst status first, so an empty stock is rupture whatever its
 * threshold.
 */
#include "domaine/StatutStock.h"

#include "domaine/Decimal.h"

std::optional<StatutStock> statutStock(
    const QString &nature, const std::optional<QString> &seuilAlerte, const std::optional<QString> &quantite)
{
    if (nature == u"service") {
        return std::nullopt;
    }
    const Decimal stock = quantite ? Decimal::lire(*quantite).value_or(Decimal()) : Decimal();
    if (stock.signe() <= 0) {
        return StatutStock::rupture;
    }
    if (seuilAlerte) {
        const std::optional<Decimal> seuil = Decimal::lire(*seuilAlerte);
        // Equality counts as low: 5 left with a threshold of 5 is faible. An unreadable threshold
        // acts like none.
        if (seuil && stock <= *seuil) {
            return StatutStock::faible;
        }
    }
    return StatutStock::suffisant;
}
