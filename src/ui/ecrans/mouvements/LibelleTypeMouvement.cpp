/*
 * Picks a movement's label by exact, case-sensitive comparison with the known codes, in the
 * language of the given texts.
 */
#include "ui/ecrans/mouvements/LibelleTypeMouvement.h"

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"

QString libelleTypeMouvement(const L &l, const QString &code)
{
    if (code == u"achat")
        return l.t(u"Achat", u"Purchase", u"Ununuzi");
    // A cancelled sale reads like a sale; the label alone does not tell them apart, nor the two
    // directions of a transfer.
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
    return code;
}
