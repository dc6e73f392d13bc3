/*
 * Lets queries be written with typed column objects instead of SQL text. ColonneBase holds what
 * does not depend on the value type: names, null tests, orders and column-to-column equality.
 * Colonne<T> adds the comparisons with values, passing each one through conversion::versSql before
 * it becomes a value node of the Expression.
 */
#pragma once

#include <QString>
#include <vector>

#include "Conversion.h"
#include "Expression.h"
#include "InfoColonne.h"

// A column object of a table descriptor: its description and the name of the table it belongs to
// (the descriptor's alias when it has one). Builds expressions for where-clauses and orders.
class ColonneBase
{
public:
    // The description is neither copied nor owned: info must not be null and must outlive the
    // column.
    ColonneBase(const InfoColonne *info, QString table);

    [[nodiscard]] const InfoColonne &info() const
    {
        return *m_info;
    }
    [[nodiscard]] QString nom() const;
    [[nodiscard]] const QString &table() const
    {
        return m_table;
    }
    [[nodiscard]] bool nullable() const
    {
        return m_info->nullable;
    }

    [[nodiscard]] Expression expr() const;
    // Implicit on purpose, so a column can stand wherever an Expression is expected.
    operator Expression() const // NOLINT(google-explicit-constructor)
    {
        return expr();
    }
    [[nodiscard]] Expression estNul() const;
    [[nodiscard]] Expression nonNul() const;
    [[nodiscard]] Ordre asc() const;
    [[nodiscard]] Ordre desc() const;
    // Accepts a column of any value type, so matching the two types is up to the caller.
    [[nodiscard]] Expression egalColonne(const ColonneBase &autre) const;

private:
    const InfoColonne *m_info;
    QString m_table;
};

// Brut is the type the comparisons take, so a value of the wrong kind is refused at compile time
// unless it converts to Brut.
template <class T> class Colonne final : public ColonneBase
{
public:
    using Brut = conversion::BrutDe<T>;
    using ColonneBase::ColonneBase;

    [[nodiscard]] Expression egal(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral("="), expr(), Expression::valeur(conversion::versSql(v)));
    }
    // Same test as egalColonne, but the compiler requires both columns to share T.
    [[nodiscard]] Expression egal(const Colonne &autre) const
    {
        return egalColonne(autre);
    }
    // In SQL a comparison with NULL is not true, so rows where the column is NULL are left out;
    // add estNul() to include them.
    [[nodiscard]] Expression different(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral("<>"), expr(), Expression::valeur(conversion::versSql(v)));
    }
    // The order is that of the stored SQL form: for numbers kept as text, "10" is below "9".
    [[nodiscard]] Expression inferieur(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral("<"), expr(), Expression::valeur(conversion::versSql(v)));
    }
    [[nodiscard]] Expression inferieurOuEgal(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral("<="), expr(), Expression::valeur(conversion::versSql(v)));
    }
    [[nodiscard]] Expression superieur(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral(">"), expr(), Expression::valeur(conversion::versSql(v)));
    }
    [[nodiscard]] Expression superieurOuEgal(const Brut &v) const
    {
        return Expression::binaire(QStringLiteral(">="), expr(), Expression::valeur(conversion::versSql(v)));
    }
    [[nodiscard]] Expression dans(const std::vector<Brut> &valeurs) const
    {
        return Expression::dans(expr(), convertir(valeurs));
    }
    [[nodiscard]] Expression pasDans(const std::vector<Brut> &valeurs) const
    {
        // The final true asks for the negated form of the list test.
        return Expression::dans(expr(), convertir(valeurs), true);
    }
    // LIKE with the pattern as given ("%" and "_" are wildcards).
    [[nodiscard]] Expression comme(const QString &motif) const
    {
        return expr().comme(motif);
    }
    // Lowers the column side only; the pattern must be lowered too, as Base::articlesCaisse does
    // before calling comme.
    [[nodiscard]] Expression minuscules() const
    {
        return expr().minuscules();
    }

private:
    // Gives one SQL value per input, in the same order and with duplicates kept; an empty list
    // stays empty.
    static std::vector<ValeurSql> convertir(const std::vector<Brut> &valeurs)
    {
        std::vector<ValeurSql> sql;
        sql.reserve(valeurs.size());
        for (const auto &v : valeurs)
            sql.push_back(conversion::versSql(v));
        return sql;
    }
};
