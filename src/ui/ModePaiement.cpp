/*
 * Turns payment codes into labels in the current language and keeps a combo box in step with the
 * code list.
 */
#include "ui/ModePaiement.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "domaine/Statuts.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"

QString libelleModePaiement(const L &l, const QString &mode)
{
    if (mode == modePaiement::especes)
        return l.t(TexteCommun::especes);
    if (mode == modePaiement::mobileMoney)
        return l.t(TexteCommun::mobileMoney);
    if (mode == modePaiement::banque)
        return l.t(TexteCommun::banque);
    return l.t(TexteCommun::autre);
}

void remplirModesPaiement(QComboBox *liste, const L &l, const QString &mode)
{
    const QSignalBlocker bloque(liste);
    int k = 0;
    for (const QLatin1StringView code : modePaiement::tous) {
        // Items are added on the first call only; later calls find the rows in place and just
        // relabel them.
        if (k == liste->count())
            liste->addItem(QString(), QString(code));
        liste->setItemText(k++, libelleModePaiement(l, code));
    }
    // An unknown code gives index -1, which leaves the list with nothing selected.
    liste->setCurrentIndex(liste->findData(mode));
}

QStringList libellesReglements(const L &l)
{
    return { l.t(u"Comptant", u"Cash", u"Taslimu"),
        l.t(u"Avance", u"Deposit", u"Malipo ya awali"),
        l.t(u"À crédit", u"On credit", u"Kwa mkopo") };
}
