/*
 * Writes the parts that simple and joined selects share: the column list and the clauses after
 * FROM. Column aliases are the keys by which rows are read back.
 */
#include "Requete.h"

namespace requete
{
QString nomQuote(const QString &nom)
{
    QString q = nom;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void ecrireColonnes(QString &sql, const Table &table, bool avecPrefixe)
{
    const QString prefixe = nomQuote(table.nomVisible()) + u'.';
    bool premier = true;
    for (const auto &info : table.infos()) {
        if (!premier)
            sql += QStringLiteral(", ");
        premier = false;
        const QString colonne = QLatin1String(info.sql);
        // For a visible name v and a column nom, the prefixed form is "v"."nom" AS "v.nom", which
        // keeps equal column names of joined tables apart.
        sql += prefixe + nomQuote(colonne) + QStringLiteral(" AS ")
            + nomQuote(avecPrefixe ? table.nomVisible() + u'.' + colonne : colonne);
    }
}

// Values are appended in clause order, after those of any join conditions already in r. Without a
// limit the offset is ignored.
void ecrireSuite(RequeteSql &r,
    const std::optional<Expression> &where,
    const std::vector<Ordre> &ordres,
    std::optional<qint64> limite,
    qint64 decalage)
{
    if (where) {
        r.sql += QStringLiteral(" WHERE ");
        where->ecrire(r.sql, r.parametres);
    }
    if (!ordres.empty()) {
        r.sql += QStringLiteral(" ORDER BY ");
        bool premier = true;
        for (const auto &ordre : ordres) {
            if (!premier)
                r.sql += QStringLiteral(", ");
            premier = false;
            ordre.terme.ecrire(r.sql, r.parametres);
            r.sql += ordre.sens == Sens::Croissant ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        }
    }
    if (limite) {
        r.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        r.parametres.emplace_back(*limite);
        r.parametres.emplace_back(decalage);
    }
}
} // namespace requete
