/*
 * Turns the stored time of the last synchronisation into the line shown to the user, treating
 * unreadable text like a missing value.
 */
#include "l10n/DerniereSynchro.h"

#include "l10n/L.h"

std::optional<QDateTime> lireDateIso(const QString &texte)
{
    QDateTime moment = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(texte, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    // A text ending in Z at 10:00 becomes 12:00 on a machine at UTC+2.
    return moment.toLocalTime();
}

QString heureCourte(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
}

QString texteDerniereSynchro(const std::optional<QString> &valeur, const L &l)
{
    const std::optional<QDateTime> moment = valeur ? lireDateIso(*valeur) : std::nullopt;
    if (!moment)
        return l.t(u"Jamais synchronisé", u"Never synchronised", u"Haijawahi kusawazishwa");
    return l.t(u"Dernière synchro : %1", u"Last sync: %1", u"Usawazishaji wa mwisho: %1").arg(heureCourte(*moment));
}
