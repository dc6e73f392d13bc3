#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class L;

// A stored ISO-8601 date and time (local when it carries no zone), in local time; none when it does not read.
std::optional<QDateTime> lireDateIso(const QString &texte);
// "dd/MM HH:mm" in local time.
QString heureCourte(const QDateTime &moment);
// The line of the last synchronisation from the settings value "derniere_synchro": the prefix and the time, or the
// never-synchronised text when there is no value or it does not read as a date and time.
QString texteDerniereSynchro(const std::optional<QString> &valeur, const L &l);
