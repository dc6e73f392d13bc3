/*
 * Checks the date ranges that intervalleMouvements derives from a period code and a given day,
 * then the export file name and MIME type built from such a range. Today is passed in as an
 * argument, so the expected dates stay fixed. An absent range means no date bounds: the file name
 * then carries no dates.
 */
#include "domaine/PeriodeMouvements.h"

#include <gtest/gtest.h>

namespace
{

struct CasPeriode {
    const char *periode;
    std::optional<IntervalleJours> plage;
    std::optional<IntervalleJours> attendu;
};

TEST(IntervalleMouvements, ChaquePeriodeDonneSesJoursDepuisAujourdhui)
{
    // Both ends are inclusive: "7j" from 5 March goes back six days, through 29 February, to 28
    // February. "autre" returns the given plage as it is; "tout" and an unknown code ignore it.
    const QDate aujourdhui(2024, 3, 5);
    const IntervalleJours plage{ QDate(2024, 1, 10), QDate(2024, 2, 2) };
    const CasPeriode cas[] = {
        { "jour", std::nullopt, IntervalleJours{ aujourdhui, aujourdhui } },
        { "7j", std::nullopt, IntervalleJours{ QDate(2024, 2, 28), aujourdhui } },
        { "mois", std::nullopt, IntervalleJours{ QDate(2024, 3, 1), aujourdhui } },
        { "autre", plage, plage },
        { "autre", std::nullopt, std::nullopt },
        { "tout", plage, std::nullopt },
        { "inconnu", plage, std::nullopt },
    };
    for (const CasPeriode &c : cas) {
        SCOPED_TRACE(c.periode);
        EXPECT_EQ(intervalleMouvements(QString::fromLatin1(c.periode), aujourdhui, c.plage), c.attendu);
    }
    // Across the end of a year and of a leap February.
    EXPECT_EQ(intervalleMouvements(u"7j"_qs, QDate(2024, 1, 3), std::nullopt)->du, QDate(2023, 12, 28));
    EXPECT_EQ(intervalleMouvements(u"7j"_qs, QDate(2024, 3, 2), std::nullopt)->du, QDate(2024, 2, 25));
}

TEST(NomFichierMouvements, NommeLExportDapresLaPeriodeEtLeFormat)
{
    const IntervalleJours mars{ QDate(2024, 3, 1), QDate(2024, 3, 7) };
    EXPECT_EQ(nomFichierMouvements(mars, u"pdf"_qs), u"mouvements-2024-03-01-2024-03-07.pdf"_qs);
    EXPECT_EQ(nomFichierMouvements(std::nullopt, u"pdf"_qs), u"mouvements.pdf"_qs);
    EXPECT_EQ(nomFichierMouvements(std::nullopt, u"xlsx"_qs), u"mouvements.xlsx"_qs);
    EXPECT_EQ(mimeMouvements(u"pdf"_qs), u"application/pdf"_qs);
    EXPECT_EQ(mimeMouvements(u"xlsx"_qs), u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_qs);
}

}
