/*
 * Turns a sale into a translated label and a colour; the first matching test wins, so cancellation
 * hides the sync state.
 */
#include "ui/widgets/EtatVente.h"

#include "domaine/Statuts.h"
#include "donnees/base/tables/VentesTable.h"
#include "l10n/L.h"
#include "ui/theme/CouleursStatut.h"

LibelleEtatVente etatVente(const L &l, const Vente &vente)
{
    if (vente.statut == statutVente::annulee)
        return { l.t(u"Annulée", u"Cancelled", u"Imeghairiwa"), CouleurStatut::gris };
    if (vente.etat == etatSync::locale)
        return { l.t(u"En attente d'envoi", u"Waiting to be sent", u"Inasubiri kutumwa"), CouleurStatut::ambre };
    if (vente.etat == etatSync::refusee || vente.etat == etatSync::abandonnee)
        return { l.t(u"Refusée", u"Rejected", u"Imekataliwa"), CouleurStatut::rouge };
    // Reached by any sync state not tested above, so a newly added state would show as sent.
    return { l.t(u"Envoyée", u"Sent", u"Imetumwa"), CouleurStatut::vert };
}
