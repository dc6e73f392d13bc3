#include "ui/ecrans/clients/LibelleSolde.h"

#include "domaine/Format.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MontantAffiche.h"
#include "ui/theme/Style.h"

LibelleSolde libelleSolde(const L &l, std::int64_t solde, const QString &devise)
{
    if (solde == 0)
        return { l.t(TexteCommun::aJour), std::nullopt };
    const ThemeEntreprise &theme = themeCourant();
    if (solde < 0) {
        // The sign is taken off the text: the magnitude of the lowest balance does not fit the integer.
        const QString montant = montantAffiche(solde, devise);
        return { (montant.startsWith(u'-') ? montant.mid(1) : montant)
                + l.t(u" (avance)", u" (credit)", u" (malipo ya awali)"),
            theme.succes.couleur };
    }
    return { l.t(TexteCommun::doit) + montantAffiche(solde, devise), theme.danger.couleur };
}
