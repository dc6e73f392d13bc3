#include "ui/ModePaiement.h"

#include "domaine/Statuts.h"
#include "l10n/L.h"

QString libelleModePaiement(const L &l, const QString &mode)
{
    if (mode == modePaiement::especes)
        return l.t(u"Espèces", u"Cash", u"Taslimu");
    if (mode == modePaiement::mobileMoney)
        return l.t(u"Mobile money", u"Mobile money", u"Pesa ya simu");
    if (mode == modePaiement::banque)
        return l.t(u"Banque", u"Bank", u"Benki");
    return l.t(u"Autre", u"Other", u"Nyingine");
}
