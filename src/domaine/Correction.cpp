/*
 * Checks first who is asking, then how old the record is; two absent user ids never count as the
 * same author.
 */
#include "domaine/Correction.h"

bool peutCorriger(const std::optional<QString> &auteurId,
    const QDateTime &date,
    const QString &droit,
    const QSet<QString> &droits,
    int heures,
    const std::optional<QString> &utilisateurId,
    const QDateTime &maintenant)
{
    const bool auteur = auteurId && utilisateurId && *auteurId == *utilisateurId;
    if (!auteur && !droits.contains(droit)) {
        // With `heures` at 24, a record exactly 24 hours old is already refused.
        return false;
    }
    // Instants compare whatever zone each side carries.
    return date.isValid() && date > maintenant.addSecs(-std::int64_t(heures) * 3600);
}
