/*
 * Decides whether one party stays in the list for a given search text, trying the name before the
 * phone.
 */
#include "ui/tiers/ElementTiers.h"

#include "donnees/base/Minuscules.h"

namespace
{
QString sansEspaces(QString texte)
{
    texte.remove(QLatin1Char(' '));
    return texte;
}
}

bool passeRecherche(const ElementTiers &element, const QString &recherche)
{
    const QString requete = minuscules(recherche.trimmed());
    if (requete.isEmpty())
        return true;
    if (minuscules(element.nom).contains(requete))
        return true;
    // "81 23" becomes "8123" and is found in "+243 812 345" read as "+243812345". A missing phone
    // counts as empty and matches nothing, as the query is not empty here.
    return sansEspaces(element.telephone.value_or(QString())).contains(sansEspaces(requete));
}
