/*
 * Collects runs of letters and digits, then takes the head of the first two: "jean-pierre k."
 * gives "JP", and a text without any gives an empty string.
 */
#include "ui/widgets/Initiales.h"

#include <QStringList>

QString initiales(const QString &nom)
{
    QStringList mots;
    QString courant;
    for (const QChar c : nom) {
        if (c.isLetterOrNumber()) {
            courant.append(c);
        } else if (!courant.isEmpty()) {
            mots.append(courant);
            courant.clear();
        }
    }
    // The last word may have no separator after it to close it.
    if (!courant.isEmpty())
        mots.append(courant);
    QString resultat;
    for (qsizetype i = 0; i < mots.size() && i < 2; ++i)
        resultat.append(mots.at(i).at(0));
    return resultat.toUpper();
}
