#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

// Whether the current user may still correct or cancel a sale or purchase: its author, or a holder of `droit`,
// and only while `date` is strictly later than `maintenant` minus `heures`. Pure; any thread.
[[nodiscard]] bool peutCorriger(const std::optional<QString> &auteurId,
    const QDateTime &date,
    const QString &droit,
    const QSet<QString> &droits,
    int heures,
    const std::optional<QString> &utilisateurId,
    const QDateTime &maintenant = QDateTime::currentDateTimeUtc());
