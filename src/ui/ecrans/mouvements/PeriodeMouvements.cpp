/*
 * Works out the days a period code covers and the name and MIME type of an exported file, and
 * looks up movement labels. Nothing is stored, and the current day is passed in by the caller.
 */
#include "ui/ecrans/mouvements/PeriodeMouvements.h"

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"

std::optional<IntervalleJours> intervalleMouvements(
    const QString &periode, const QDate &aujourdhui, const std::optional<IntervalleJours> &plage)
{
    if (periode == Periode::jour)
        return IntervalleJours{ aujourdhui, aujourdhui };
    // Today is one of the seven days, hence 6: on the 10th the range runs from the 4th to the
    // 10th.
    if (periode == Periode::septJours)
        return IntervalleJours{ aujourdhui.addDays(-6), aujourdhui };
    // Ends today, not at the month's end; on the 1st it is a single day.
    if (periode == Periode::mois)
        return IntervalleJours{ QDate(aujourdhui.year(), aujourdhui.month(), 1), aujourdhui };
    if (periode == Periode::autre)
        return plage;
    // Any other code, known or not, sets no bounds.
    return std::nullopt;
}

QString jourIso(const QDate &jour)
{
    return jour.toString(u"yyyy-MM-dd");
}

QString nomFichierMouvements(const std::optional<IntervalleJours> &intervalle, const QString &format)
{
    QString nom = QStringLiteral("mouvements");
    // From 1 to 10 March 2024 as "pdf" gives "mouvements-2024-03-01-2024-03-10.pdf"; without a
    // range, "mouvements.pdf".
    if (intervalle)
        nom += u'-' + jourIso(intervalle->du) + u'-' + jourIso(intervalle->au);
    return nom + u'.' + format;
}

QString mimeMouvements(const QString &format)
{
    if (format == u"pdf")
        return QStringLiteral("application/pdf");
    // Every format but "pdf" is taken as a spreadsheet.
    return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

QString libelleTypeMouvement(const L &l, const QString &code)
{
    if (code == u"achat")
        return l.t(u"Achat", u"Purchase", u"Ununuzi");
    if (code == u"vente" || code == u"annulation_vente")
        return l.t(u"Vente", u"Sale", u"Mauzo");
    if (code == u"ajustement")
        return l.t(u"Ajustement", u"Adjustment", u"Marekebisho");
    if (code == u"entree_production" || code == u"consommation_production")
        return l.t(TexteCommun::production);
    if (code == u"transfert_entree" || code == u"transfert_sortie")
        return l.t(u"Transfert", u"Transfer", u"Uhamisho");
    if (code == u"retour_client" || code == u"retour_fournisseur")
        return l.t(u"Retour", u"Return", u"Kurudisha");
    // An empty code also ends here and gives an empty label.
    return code;
}
