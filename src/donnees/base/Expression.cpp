/*
 * Builds SQL conditions as trees of shared, read-only nodes and renders them to text plus a list
 * of bound values. The factories and operators wrap their operands in a new node, so a subtree can
 * serve in several expressions without being copied. ecrire walks the tree from left to right,
 * appending to the caller's string and parameter list. The nth placeholder must match the nth
 * value, so both outputs have to grow in the same order.
 */
#include "Expression.h"

#include <variant>

namespace
{
// Doubles each inner quote, so that a"b becomes "a""b" and stays one SQL identifier.
QString quote(const QString &nom)
{
    QString q = nom;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}
} // namespace

// The node is defined here and not in the header. Its forms can hold Expression members because an
// Expression is just a shared pointer to a node, which ends the recursion.
struct Expression::Noeud {
    struct Colonne {
        QString table;
        QString colonne;
    };
    struct Litteral {
        ValeurSql valeur;
    };
    struct Binaire {
        // Goes into the SQL as it stands, with a space on each side, so it must be an operator and
        // not a value.
        QString operateur;
        Expression gauche;
        Expression droite;
    };
    struct Suffixe {
        QString suffixe; // " IS NULL"
        Expression terme;
    };
    struct Non {
        Expression terme;
    };
    struct Fonction {
        // Written without quoting, unlike column names.
        QString nom;
        std::vector<Expression> arguments;
    };
    struct Dans {
        Expression terme;
        std::vector<ValeurSql> valeurs;
        bool negation;
    };
    struct Brut {
        QString sql;
    };
    // ecrire tests these forms in turn and its final else handles Brut, so a new form needs its
    // own branch there.
    std::variant<Colonne, Litteral, Binaire, Suffixe, Non, Fonction, Dans, Brut> forme;
};

Expression::Expression(std::shared_ptr<const Noeud> noeud)
    : m_noeud(std::move(noeud))
{
}

Expression Expression::colonne(QString table, QString colonne)
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Colonne{ std::move(table), std::move(colonne) } }));
}

Expression Expression::valeur(ValeurSql valeur)
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Litteral{ std::move(valeur) } }));
}

Expression Expression::binaire(QString operateur, Expression gauche, Expression droite)
{
    return Expression(
        std::make_shared<Noeud>(Noeud{ Noeud::Binaire{ std::move(operateur), std::move(gauche), std::move(droite) } }));
}

Expression Expression::fonction(QString nom, std::vector<Expression> arguments)
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Fonction{ std::move(nom), std::move(arguments) } }));
}

Expression Expression::dans(Expression terme, std::vector<ValeurSql> valeurs, bool negation)
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Dans{ std::move(terme), std::move(valeurs), negation } }));
}

// A constant 1 counts as true in SQLite and leaves the other side of an AND unchanged.
Expression Expression::vrai()
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Brut{ QStringLiteral("1") } }));
}

Expression Expression::estNul() const
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Suffixe{ QStringLiteral(" IS NULL"), *this } }));
}

Expression Expression::nonNul() const
{
    return Expression(std::make_shared<Noeud>(Noeud{ Noeud::Suffixe{ QStringLiteral(" IS NOT NULL"), *this } }));
}

// The pattern is bound as a value, yet its % and _ still act as wildcards in LIKE.
Expression Expression::comme(QString motif) const
{
    return binaire(QStringLiteral("LIKE"), *this, valeur(std::move(motif)));
}

Expression Expression::minuscules() const
{
    return fonction(QStringLiteral("minuscules"), { *this });
}

Expression operator&&(Expression a, Expression b)
{
    return Expression::binaire(QStringLiteral("AND"), std::move(a), std::move(b));
}

Expression operator||(Expression a, Expression b)
{
    return Expression::binaire(QStringLiteral("OR"), std::move(a), std::move(b));
}

Expression operator!(Expression a)
{
    return Expression(std::make_shared<Expression::Noeud>(Expression::Noeud{ Expression::Noeud::Non{ std::move(a) } }));
}

// Appends without clearing, which lets a caller write several expressions into one statement. For
// example, colonne("a", "nom").comme("x%") && colonne("", "n").estNul() gives (("a"."nom" LIKE ?)
// AND ("n" IS NULL)) with the single value x%.
void Expression::ecrire(QString &sql, std::vector<ValeurSql> &parametres) const
{
    std::visit(
        [&](const auto &f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, Noeud::Colonne>) {
                if (!f.table.isEmpty())
                    sql += quote(f.table) + u'.';
                sql += quote(f.colonne);
            } else if constexpr (std::is_same_v<F, Noeud::Litteral>) {
                // The placeholder and its value are added together; splitting them would shift the
                // later bindings.
                sql += u'?';
                parametres.push_back(f.valeur);
            } else if constexpr (std::is_same_v<F, Noeud::Binaire>) {
                // The parentheses keep the tree's grouping whatever the operators' precedence: (a
                // OR b) AND c would otherwise read as a OR (b AND c).
                sql += u'(';
                f.gauche.ecrire(sql, parametres);
                sql += u' ' + f.operateur + u' ';
                f.droite.ecrire(sql, parametres);
                sql += u')';
            } else if constexpr (std::is_same_v<F, Noeud::Suffixe>) {
                sql += u'(';
                f.terme.ecrire(sql, parametres);
                sql += f.suffixe + u')';
            } else if constexpr (std::is_same_v<F, Noeud::Non>) {
                sql += QStringLiteral("(NOT ");
                f.terme.ecrire(sql, parametres);
                sql += u')';
            } else if constexpr (std::is_same_v<F, Noeud::Fonction>) {
                sql += f.nom + u'(';
                bool premier = true;
                for (const auto &argument : f.arguments) {
                    if (!premier)
                        sql += QStringLiteral(", ");
                    premier = false;
                    argument.ecrire(sql, parametres);
                }
                sql += u')';
            } else if constexpr (std::is_same_v<F, Noeud::Dans>) {
                if (f.valeurs.empty()) {
                    // x IN () is false for every x.
                    sql += f.negation ? QStringLiteral("1") : QStringLiteral("0");
                    // Returning before the term is written also keeps the term's own values out of
                    // the parameter list, where no placeholder would match them.
                    return;
                }
                sql += u'(';
                f.terme.ecrire(sql, parametres);
                sql += f.negation ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
                for (size_t i = 0; i < f.valeurs.size(); ++i) {
                    sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
                    parametres.push_back(f.valeurs[i]);
                }
                sql += QStringLiteral("))");
            } else {
                sql += f.sql;
            }
        },
        m_noeud->forme);
}
