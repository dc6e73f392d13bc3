/*
 * Finds request headers by a case-insensitive scan: setting "accept" after "Accept" replaces the
 * value in place and keeps the first spelling.
 */
#include "TransportHttp.h"

void RequeteHttp::poserEntete(const QByteArray &nom, const QByteArray &valeur)
{
    for (auto &[cle, texte] : entetes) {
        if (cle.compare(nom, Qt::CaseInsensitive) == 0) {
            texte = valeur;
            return;
        }
    }
    entetes.append({ nom, valeur });
}

QByteArray RequeteHttp::entete(const QByteArray &nom) const
{
    for (const auto &[cle, texte] : entetes) {
        if (cle.compare(nom, Qt::CaseInsensitive) == 0)
            return texte;
    }
    // An absent header reads like an empty one.
    return {};
}

TransportHttp::~TransportHttp() = default;
