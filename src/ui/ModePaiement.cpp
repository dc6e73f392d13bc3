#include "ui/ModePaiement.h"

#include <QComboBox>
#include <QSignalBlocker>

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

void remplirModesPaiement(QComboBox *liste, const L &l, const QString &mode)
{
    const QSignalBlocker bloque(liste);
    int k = 0;
    for (const QLatin1StringView code : modePaiement::tous) {
        if (k == liste->count())
            liste->addItem(QString(), QString(code));
        liste->setItemText(k++, libelleModePaiement(l, code));
    }
    liste->setCurrentIndex(liste->findData(mode));
}

QStringList libellesReglements(const L &l)
{
    return { l.t(u"Comptant", u"Cash", u"Taslimu"),
        l.t(u"Avance", u"Deposit", u"Malipo ya awali"),
        l.t(u"À crédit", u"On credit", u"Kwa mkopo") };
}
