#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "domaine/Paiement.h"
#include "donnees/sync/LigneAchat.h"

class Taux;

// How a purchase is settled, as the new-purchase screen holds it.
struct SaisieReglement {
    QString reglement; // a code of typeReglement (domaine/Statuts.h)
    QString mode; // a code of modePaiement, given to every payment
    QString deviseAvance; // the deposit's currency
    QString montantPaye; // the deposit as typed
};

// The figures of a purchase, computed as the local writer computes them. Pure; any thread.
namespace ReglementAchat
{

// The line's amount in minor units of its currency (::montantLigne).
[[nodiscard]] std::int64_t montantLigne(const LigneAchat &ligne);

// The total in minor units of `principale`, each line converted on its own. Throws ErreurArgument when the rate
// cannot convert a line's currency.
[[nodiscard]] std::int64_t total(const QList<LigneAchat> &lignes, const QString &principale, const Taux &taux);

// The payments of the purchase, or nothing when the deposit is not a number. Credit: none. Deposit: one payment
// of the typed amount when above 0 (empty reads as 0). Cash: per currency, in the order of its first line, the sum
// of its lines when above 0; when these payments, converted, fall short of the total by the rounding of the
// conversions, the main-currency payment takes the difference, so that a cash purchase leaves nothing due. Throws
// ErreurArgument when the rate cannot convert a currency.
[[nodiscard]] std::optional<QList<Paiement>> paiements(
    const QList<LigneAchat> &lignes, const SaisieReglement &saisie, const QString &principale, const Taux &taux);

}
