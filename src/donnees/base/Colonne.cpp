/*
 * Untyped half of the column objects: each method wraps the table and column names in an
 * Expression or an Ordre, and nothing touches the database.
 */
#include "Colonne.h"

ColonneBase::ColonneBase(const InfoColonne *info, QString table)
    : m_info(info)
    , m_table(std::move(table))
{
}

QString ColonneBase::nom() const
{
    return QLatin1String(m_info->sql);
}

Expression ColonneBase::expr() const
{
    return Expression::colonne(m_table, nom());
}

Expression ColonneBase::estNul() const
{
    return expr().estNul();
}

Expression ColonneBase::nonNul() const
{
    return expr().nonNul();
}

Ordre ColonneBase::asc() const
{
    return { expr(), Sens::Croissant };
}

Ordre ColonneBase::desc() const
{
    return { expr(), Sens::Decroissant };
}

Expression ColonneBase::egalColonne(const ColonneBase &autre) const
{
    // Both sides are column references, with no bound value, as a join condition needs.
    return Expression::binaire(QStringLiteral("="), expr(), autre.expr());
}
