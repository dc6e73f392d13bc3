#include "InfoColonne.h"

const char *InfoColonne::typeSql() const
{
    switch (genre) {
    case Genre::Entier:
    case Genre::Booleen:
    case Genre::DateHeure:
        return "INTEGER";
    case Genre::Texte:
    case Genre::Decimal:
    case Genre::Json:
        break;
    }
    return "TEXT";
}

QString InfoColonne::definition() const
{
    QString d = u'"' + QLatin1String(sql) + QStringLiteral("\" ") + QLatin1String(typeSql())
        + (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (defaut)
        d += QStringLiteral(" DEFAULT ") + QString::fromUtf8(defaut);
    if (contrainte)
        d += u' ' + QString::fromUtf8(contrainte);
    return d;
}

bool InfoColonne::requisInsertion() const
{
    return !nullable && defaut == nullptr && !autoIncrement;
}
