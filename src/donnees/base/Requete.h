#pragma once

#include <QSet>
#include <QString>
#include <optional>
#include <tuple>
#include <vector>

#include "Enregistrement.h"
#include "Expression.h"
#include "Ligne.h"
#include "Table.h"

// What a query sends to the worker: its text, its bound values and the tables it reads
// (live queries run again after a commit that touched one of them).
struct RequeteSql {
    QString sql;
    std::vector<ValeurSql> parametres;
    QSet<QString> tables;
};

namespace requete
{
// "table"."col" AS "prefix.col" (or AS "col" without prefix) for every column of the table.
void ecrireColonnes(QString &sql, const Table &table, bool avecPrefixe);
void ecrireSuite(RequeteSql &r,
    const std::optional<Expression> &where,
    const std::vector<Ordre> &ordres,
    std::optional<qint64> limite,
    qint64 decalage);
QString nomQuote(const QString &nom);
} // namespace requete

// A select over one table giving records of R. A value: build it anywhere, run it through Base
// (lire, lireUn, surveiller, surveillerUn) or inside a transaction (Transaction::lire).
template <class R> class Select
{
public:
    using Resultat = R;

    explicit Select(const TableDe<R> &table)
        : m_table(&table)
    {
    }

    // Several filtrer() calls are joined with AND.
    Select &filtrer(Expression condition)
    {
        m_where = m_where ? (*m_where && std::move(condition)) : std::move(condition);
        return *this;
    }
    Select &trierPar(Ordre ordre)
    {
        m_ordres.push_back(std::move(ordre));
        return *this;
    }
    Select &trierPar(Expression terme, Sens sens = Sens::Croissant)
    {
        return trierPar(Ordre{ std::move(terme), sens });
    }
    Select &limiter(qint64 limite, qint64 decalage = 0)
    {
        m_limite = limite;
        m_decalage = decalage;
        return *this;
    }

    [[nodiscard]] RequeteSql sql() const
    {
        RequeteSql r;
        r.sql = QStringLiteral("SELECT ");
        requete::ecrireColonnes(r.sql, *m_table, false);
        r.sql += QStringLiteral(" FROM ") + requete::nomQuote(m_table->nomReel());
        if (!m_table->alias().isEmpty())
            r.sql += u' ' + requete::nomQuote(m_table->alias());
        requete::ecrireSuite(r, m_where, m_ordres, m_limite, m_decalage);
        r.tables.insert(m_table->nomReel());
        return r;
    }
    [[nodiscard]] R lire(const Ligne &ligne) const
    {
        return m_table->lire(ligne);
    }

private:
    const TableDe<R> *m_table;
    std::optional<Expression> m_where;
    std::vector<Ordre> m_ordres;
    std::optional<qint64> m_limite;
    qint64 m_decalage = 0;
};

template <class R> Select(const TableDe<R> &) -> Select<R>;

namespace requete
{
template <class E> struct Element {
    using Record = E;
    static constexpr bool optionnel = false;
};
template <class E> struct Element<std::optional<E>> {
    using Record = E;
    static constexpr bool optionnel = true;
};

struct Partie {
    const Table *table;
    QString jointure; // empty for the first table
    std::optional<Expression> condition;
};
} // namespace requete

// A select over joined tables; each result row is a tuple with one record per table, read under
// that table's prefix. Elements are records (first table, inner joins) or std::optional of a record
// (left outer joins: none when the joined row is missing).
template <class... Elements> class Jointure
{
public:
    using Resultat = std::tuple<Elements...>;

    explicit Jointure(std::vector<requete::Partie> parties)
        : m_parties(std::move(parties))
    {
    }

    template <class R>
    [[nodiscard]] Jointure<Elements..., R> interne(const TableDe<R> &table, Expression condition) const
    {
        return joindre<Jointure<Elements..., R>>(table, QStringLiteral(" INNER JOIN "), std::move(condition));
    }
    template <class R>
    [[nodiscard]] Jointure<Elements..., std::optional<R>> gauche(const TableDe<R> &table, Expression condition) const
    {
        return joindre<Jointure<Elements..., std::optional<R>>>(
            table, QStringLiteral(" LEFT OUTER JOIN "), std::move(condition));
    }

    Jointure &filtrer(Expression condition)
    {
        m_where = m_where ? (*m_where && std::move(condition)) : std::move(condition);
        return *this;
    }
    Jointure &trierPar(Ordre ordre)
    {
        m_ordres.push_back(std::move(ordre));
        return *this;
    }
    Jointure &trierPar(Expression terme, Sens sens = Sens::Croissant)
    {
        return trierPar(Ordre{ std::move(terme), sens });
    }
    Jointure &limiter(qint64 limite, qint64 decalage = 0)
    {
        m_limite = limite;
        m_decalage = decalage;
        return *this;
    }

    [[nodiscard]] RequeteSql sql() const
    {
        RequeteSql r;
        r.sql = QStringLiteral("SELECT ");
        bool premier = true;
        for (const auto &partie : m_parties) {
            if (!premier)
                r.sql += QStringLiteral(", ");
            premier = false;
            requete::ecrireColonnes(r.sql, *partie.table, true);
        }
        r.sql += QStringLiteral(" FROM ");
        for (const auto &partie : m_parties) {
            r.sql += partie.jointure + requete::nomQuote(partie.table->nomReel());
            if (!partie.table->alias().isEmpty())
                r.sql += u' ' + requete::nomQuote(partie.table->alias());
            if (partie.condition) {
                r.sql += QStringLiteral(" ON ");
                partie.condition->ecrire(r.sql, r.parametres);
            }
            r.tables.insert(partie.table->nomReel());
        }
        requete::ecrireSuite(r, m_where, m_ordres, m_limite, m_decalage);
        return r;
    }

    [[nodiscard]] Resultat lire(const Ligne &ligne) const
    {
        return [&]<size_t... I>(std::index_sequence<I...>)
        {
            return Resultat{ lireElement<Elements>(ligne, m_parties[I])... };
        }
        (std::index_sequence_for<Elements...>{});
    }

private:
    template <class J, class R> J joindre(const TableDe<R> &table, QString type, Expression condition) const
    {
        auto parties = m_parties;
        parties.push_back({ &table, std::move(type), std::move(condition) });
        J j(std::move(parties));
        return j;
    }

    template <class E> static E lireElement(const Ligne &ligne, const requete::Partie &partie)
    {
        using Record = typename requete::Element<E>::Record;
        const std::string prefixe = partie.table->nomVisible().toStdString();
        if constexpr (requete::Element<E>::optionnel) {
            // A missing joined row reads as NULL in every column, its key included.
            for (const auto *cle : partie.table->clePrimaire()) {
                const ValeurSql *v = ligne.valeur(prefixe + '.' + cle->info().sql);
                if (v == nullptr || std::holds_alternative<std::monostate>(*v))
                    return std::nullopt;
            }
        }
        return enregistrement::lire<Record>(ligne, prefixe);
    }

    std::vector<requete::Partie> m_parties;
    std::optional<Expression> m_where;
    std::vector<Ordre> m_ordres;
    std::optional<qint64> m_limite;
    qint64 m_decalage = 0;
};

// Starts a join from its first table: jointure(base.ventes()).interne(base.venteLignes(), ...).
template <class R> Jointure<R> jointure(const TableDe<R> &table)
{
    return Jointure<R>({ { &table, QString(), std::nullopt } });
}
