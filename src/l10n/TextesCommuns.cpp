/*
 * Matches the nature code exactly, case included, and hands the French, English and Swahili
 * wordings to the given L, which supplies the label.
 */
#include "l10n/TextesCommuns.h"

QString libelleNature(const L &l, const QString &nature)
{
    if (nature == u"produit_fini")
        return l.t(u"Produits finis", u"Finished goods", u"Bidhaa zilizokamilika");
    if (nature == u"marchandise")
        return l.t(u"Marchandises", u"Goods", u"Bidhaa");
    if (nature == u"service")
        return l.t(u"Services", u"Services", u"Huduma");
    return l.t(u"Matières", u"Materials", u"Malighafi");
}
