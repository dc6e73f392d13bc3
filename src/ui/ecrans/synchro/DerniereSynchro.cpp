/*
 * Turns a stored ISO timestamp into the short local text of the last synchronisation; a missing
 * value and one that does not read both give the "never synchronised" text.
 */
#include "ui/ecrans/synchro/DerniereSynchro.h"

#include "ui/ecrans/accueil/TextesAccueil.h"

std::optional<QDateTime> lireDateIso(const QString &texte)
{
    QDateTime moment = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(texte, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime();
}

QString heureCourte(const QDateTime &moment)
{
    // The conversion lets callers pass a moment in any time zone; "MM" is the month and "mm" the
    // minutes.
    return moment.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
}

QString texteDerniereSynchro(const std::optional<QString> &valeur, const TextesAccueil &textes)
{
    const std::optional<QDateTime> moment = valeur ? lireDateIso(*valeur) : std::nullopt;
    if (!moment)
        return textes.jamaisSynchronise();
    return textes.derniereSynchro() + heureCourte(*moment);
}
