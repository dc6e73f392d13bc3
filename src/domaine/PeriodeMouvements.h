#pragma once

#include <QDate>
#include <QString>
#include <optional>

// A range of local calendar days, both ends included.
struct IntervalleJours {
    QDate du;
    QDate au;
    bool operator==(const IntervalleJours &) const = default;
};

// The period codes of the movement list.
namespace Periode
{
inline const QString jour = QStringLiteral("jour");
inline const QString septJours = QStringLiteral("7j");
inline const QString mois = QStringLiteral("mois");
inline const QString tout = QStringLiteral("tout");
inline const QString autre = QStringLiteral("autre");
}

// The days a period covers, from the local date of today: "jour" today; "7j" today and the six calendar days before
// (calendar arithmetic, so a clock change inside the week moves no bound); "mois" from the first of the month;
// "autre" the picked range (none while none was picked); "tout" and any other code, no range.
[[nodiscard]] std::optional<IntervalleJours> intervalleMouvements(
    const QString &periode, const QDate &aujourdhui, const std::optional<IntervalleJours> &plage);
// A day as the server's query reads it: 2024-03-07.
[[nodiscard]] QString jourIso(const QDate &jour);
// "mouvements", the range's two days when there is one, then the format: mouvements-2024-03-01-2024-03-07.pdf.
[[nodiscard]] QString nomFichierMouvements(const std::optional<IntervalleJours> &intervalle, const QString &format);
// The MIME type of an export format: PDF for "pdf", otherwise the spreadsheet's.
[[nodiscard]] QString mimeMouvements(const QString &format);
