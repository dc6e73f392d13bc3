/*
 * Maps a period code to a range of days, and builds the file name and MIME type of an export. A
 * code that matches no test gives no range, and the file name then carries no dates.
 */
#include "domaine/PeriodeMouvements.h"

std::optional<IntervalleJours> intervalleMouvements(
    const QString &periode, const QDate &aujourdhui, const std::optional<IntervalleJours> &plage)
{
    if (periode == Periode::jour)
        return IntervalleJours{ aujourdhui, aujourdhui };
    // Six days back, since both ends count: 2024-03-07 gives 2024-03-01 to 2024-03-07, seven days.
    if (periode == Periode::septJours)
        return IntervalleJours{ aujourdhui.addDays(-6), aujourdhui };
    if (periode == Periode::mois)
        return IntervalleJours{ QDate(aujourdhui.year(), aujourdhui.month(), 1), aujourdhui };
    if (periode == Periode::autre)
        return plage;
    return std::nullopt;
}

QString jourIso(const QDate &jour)
{
    return jour.toString(u"yyyy-MM-dd");
}

QString nomFichierMouvements(const std::optional<IntervalleJours> &intervalle, const QString &format)
{
    QString nom = QStringLiteral("mouvements");
    if (intervalle)
        nom += u'-' + jourIso(intervalle->du) + u'-' + jourIso(intervalle->au);
    return nom + u'.' + format;
}

QString mimeMouvements(const QString &format)
{
    if (format == u"pdf")
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}
