/*
 * Derives a column's record field name and its SQL definition from one entry of the column list.
 * The name, default and constraint are kept as pointers, so their text must outlive the object.
 */
#include "InfoColonne.h"

#include <cctype>
#include <cstring>

InfoColonne InfoColonne::depuisDef(
    const char *sql, Genre genre, bool nullable, const char *defaut, const char *contrainte, int depuis)
{
    std::string champ;
    for (const char *c = sql; *c; ++c) {
        // The underscore is dropped and the next character raised, so a__b gives a_b; a trailing
        // underscore has nothing after it and stays.
        if (*c == '_' && c[1]) {
            ++c;
            champ.push_back(char(std::toupper(static_cast<unsigned char>(*c))));
        } else {
            champ.push_back(*c);
        }
    }
    // The match is exact: another spelling or spacing of the constraint leaves the flag false, and
    // requisInsertion may then demand the key.
    const bool autoIncrement = contrainte && std::strcmp(contrainte, "PRIMARY KEY AUTOINCREMENT") == 0;
    return { sql, std::move(champ), genre, nullable, defaut, contrainte, autoIncrement, depuis };
}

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
