/*
 * Splits the name at anything but letters and digits and joins the first characters of at most two
 * words: "boutique malivu" gives "BM".
 */
#include "ui/ecrans/acces/Initiales.h"

#include <QRegularExpression>

QString initiales(const QString &nom)
{
    static const QRegularExpression separateurs(
        QStringLiteral("[^\\p{L}\\p{N}]+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList mots = nom.split(separateurs, Qt::SkipEmptyParts);
    QString resultat;
    for (qsizetype i = 0; i < mots.size() && i < 2; ++i)
        resultat += mots.at(i).at(0).toUpper();
    return resultat;
}
