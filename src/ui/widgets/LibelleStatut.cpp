/*
 * Maps a stock status to a translated label with its colour, and to a fixed name that does not
 * depend on the language.
 */
#include "ui/widgets/LibelleStatut.h"

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/theme/CouleursStatut.h"

LibelleStatut libelleStatut(const L &l, StatutStock statut)
{
    switch (statut) {
    case StatutStock::suffisant:
        return { l.t(u"Quantité suffisante", u"In stock", u"Ipo ya kutosha"), CouleurStatut::vert };
    case StatutStock::faible:
        return { l.t(TexteCommun::stockFaible), CouleurStatut::orange };
    // Leaves the switch for the return below, which also serves a value outside the cases, so the
    // function returns on each path.
    case StatutStock::rupture:
        break;
    }
    return { l.t(TexteCommun::rupture), CouleurStatut::rouge };
}

QString texteStatut(StatutStock statut)
{
    switch (statut) {
    case StatutStock::suffisant:
        return QStringLiteral("StatutStock.suffisant");
    case StatutStock::faible:
        return QStringLiteral("StatutStock.faible");
    case StatutStock::rupture:
        break;
    }
    return QStringLiteral("StatutStock.rupture");
}
