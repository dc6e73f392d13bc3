#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Conversion.h"
#include "ErreurBase.h"
#include "InfoColonne.h"
#include "Ligne.h"
#include "Table.h"

#include <nlohmann/json_fwd.hpp>

// A table is described once, next to its record: the record's members in column order, and
//   static constexpr auto colonnes()
//   {
//       return std::tuple{ colonne(&Article::id, { .sql = "id" }),
//           colonne(&Article::actif, { .sql = "actif", .defaut = "1", .contrainte = "CHECK (\"actif\" IN (0, 1))" }) };
//   }
// with `nomTable`, `nomType` and `cle` (the primary key's SQL names). Nullability follows the member
// (std::optional is nullable); the kind follows the member's type unless given (decimal or JSON texts).
// Everything else — schema text, validation, change sets, reading rows — is generic over that list.

// What a column adds to its member; written with designated initialisers.
struct DefColonne {
    const char *sql;
    std::optional<Genre> genre = std::nullopt;
    const char *defaut = nullptr; // SQL literal
    const char *contrainte = nullptr; // CHECK (...), UNIQUE or PRIMARY KEY AUTOINCREMENT
    int depuis = 1; // schema version whose upgrade adds the column
};

template <class R, class T> struct DescColonne {
    using Type = T;
    T R::*membre;
    DefColonne def;
};

template <class R, class T> constexpr DescColonne<R, T> colonne(T R::*membre, DefColonne def)
{
    return { membre, def };
}

// A record type described as above.
template <class R>
concept Decrit = requires
{
    R::colonnes();
    R::nomTable;
    R::clePrimaire;
};

namespace enregistrement
{
template <class R> constexpr size_t nombre = std::tuple_size_v<decltype(R::colonnes())>;

template <class T> constexpr Genre genreDe()
{
    using B = conversion::BrutDe<T>;
    if constexpr (std::is_same_v<B, bool>)
        return Genre::Booleen;
    else if constexpr (std::is_same_v<B, qint64>)
        return Genre::Entier;
    else if constexpr (std::is_same_v<B, QDateTime>)
        return Genre::DateHeure;
    else
        return Genre::Texte;
}

// Calls f(membre, info) for every column in order.
template <class R, class F> void pourChaqueChamp(F &&f);

// The runtime descriptions of R's columns, built once.
template <class R> const std::vector<InfoColonne> &infos()
{
    static const std::vector<InfoColonne> liste = [] {
        std::vector<InfoColonne> l;
        l.reserve(nombre<R>);
        std::apply(
            [&](const auto &...c) {
                (l.push_back(InfoColonne::depuisDef(c.def.sql,
                     c.def.genre.value_or(genreDe<typename std::remove_cvref_t<decltype(c)>::Type>()),
                     conversion::EstOptionnel<typename std::remove_cvref_t<decltype(c)>::Type>::value,
                     c.def.defaut,
                     c.def.contrainte,
                     c.def.depuis)),
                    ...);
            },
            R::colonnes());
        return l;
    }();
    return liste;
}

template <class R, class F> void pourChaqueChamp(F &&f)
{
    const auto &liste = infos<R>();
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        constexpr auto colonnes = R::colonnes();
        (f(std::get<I>(colonnes).membre, liste[I]), ...);
    }
    (std::make_index_sequence<nombre<R>>{});
}

// Position of the member's column; a member without one is a programming error.
template <class R, class T> size_t indice(T R::*membre)
{
    size_t trouve = nombre<R>;
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        constexpr auto colonnes = R::colonnes();
        (
            [&] {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(std::get<I>(colonnes).membre)>, T R::*>) {
                    if (std::get<I>(colonnes).membre == membre)
                        trouve = I;
                }
            }(),
            ...);
    }
    (std::make_index_sequence<nombre<R>>{});
    if (trouve == nombre<R>)
        throw ErreurBase(QStringLiteral("Champ sans colonne dans %1").arg(QLatin1String(R::nomTable)));
    return trouve;
}

// Reads a record from a result row; with a prefix the columns are looked up as "prefix.column".
// A missing or NULL value for a field that always holds one is an error.
template <class R> R lire(const Ligne &ligne, std::string_view prefixe = {})
{
    // Where each field sits in the row, worked out once per result rather than once per row. Holding
    // the names keeps their address from being reused by another result.
    struct Positions {
        std::shared_ptr<const std::vector<std::string>> noms;
        std::string prefixe;
        std::vector<int> indices;
    };
    thread_local Positions positions;
    if (positions.noms != ligne.noms() || positions.prefixe != prefixe) {
        positions.noms = ligne.noms();
        positions.prefixe = std::string(prefixe);
        positions.indices.clear();
        std::string cle;
        for (const auto &info : infos<R>()) {
            cle.clear();
            if (!prefixe.empty()) {
                cle.append(prefixe);
                cle.push_back('.');
            }
            cle.append(info.sql);
            positions.indices.push_back(ligne.indice(cle));
        }
    }
    R r{};
    size_t rang = 0;
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) {
        using T = std::remove_cvref_t<decltype(r.*membre)>;
        const int indice = positions.indices[rang++];
        const ValeurSql *v =
            indice >= 0 && size_t(indice) < ligne.valeurs().size() ? &ligne.valeurs()[size_t(indice)] : nullptr;
        const bool nul = v == nullptr || std::holds_alternative<std::monostate>(*v);
        if constexpr (conversion::EstOptionnel<T>::value) {
            if (nul) {
                r.*membre = std::nullopt;
            } else {
                conversion::BrutDe<T> brut{};
                conversion::depuisSql(*v, brut);
                r.*membre = std::move(brut);
            }
        } else {
            if (nul)
                throw ErreurBase(QStringLiteral("Valeur absente pour le champ obligatoire %1 de %2")
                                     .arg(QString::fromStdString(info.champ), QLatin1String(R::nomType)));
            conversion::depuisSql(*v, r.*membre);
        }
    });
    return r;
}

template <class R> QString texte(const R &r)
{
    QString t = QLatin1String(R::nomType) + u'(';
    bool premier = true;
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) {
        if (!premier)
            t += QStringLiteral(", ");
        premier = false;
        t += QString::fromStdString(info.champ) + QStringLiteral(": ") + conversion::texte(r.*membre);
    });
    return t + u')';
}

template <class R> size_t hachage(const R &r, size_t graine)
{
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &) { graine = conversion::hachage(r.*membre, graine); });
    return graine;
}
} // namespace enregistrement

// The record as JSON, keyed by field name (for logs and tests).
template <Decrit R> nlohmann::ordered_json enJson(const R &r);

template <Decrit R> QString enTexte(const R &r)
{
    return enregistrement::texte(r);
}

template <Decrit R> size_t qHash(const R &r, size_t graine = 0)
{
    return enregistrement::hachage(r, graine);
}

// A change set of R: every column absent unless given; a present std::nullopt writes NULL.
// Columns are named by member, so values cannot be swapped:
//   Changement<Article>().avec(&Article::id, id).avec(&Article::nom, nom)
template <class R> class Changement
{
public:
    Changement() = default;
    // Every column of the record, the auto-increment key excepted.
    explicit Changement(const R &r)
    {
        size_t i = 0;
        enregistrement::pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) {
            if (!info.autoIncrement)
                m_valeurs[i] = conversion::versSql(r.*membre);
            ++i;
        });
    }

    template <class T, class U>
    requires std::constructible_from<T, U &&> Changement &avec(T R::*membre, U &&valeur)
    {
        m_valeurs[enregistrement::indice(membre)] = conversion::versSql(T(std::forward<U>(valeur)));
        return *this;
    }
    // Present or absent as the slot is.
    template <class T> Changement &avec(T R::*membre, const Valeur<T> &valeur)
    {
        if (valeur.present())
            return avec(membre, valeur.valeur());
        return sans(membre);
    }
    template <class T> Changement &sans(T R::*membre)
    {
        m_valeurs[enregistrement::indice(membre)].reset();
        return *this;
    }
    template <class T> [[nodiscard]] bool present(T R::*membre) const
    {
        return m_valeurs[enregistrement::indice(membre)].has_value();
    }

    // The present columns, in column order.
    [[nodiscard]] ColonnesEcrites colonnes() const
    {
        const auto &infos = enregistrement::infos<R>();
        ColonnesEcrites resultat;
        for (size_t i = 0; i < m_valeurs.size(); ++i) {
            if (m_valeurs[i])
                resultat.push_back({ &infos[i], *m_valeurs[i] });
        }
        return resultat;
    }
    // "Changement articles(id: a1, reference: null, nom: absent, ...)"
    [[nodiscard]] QString texte() const
    {
        const auto &infos = enregistrement::infos<R>();
        QString t = QStringLiteral("Changement ") + QLatin1String(R::nomTable) + u'(';
        for (size_t i = 0; i < m_valeurs.size(); ++i) {
            if (i > 0)
                t += QStringLiteral(", ");
            t += QString::fromStdString(infos[i].champ) + QStringLiteral(": ") + texteValeur(m_valeurs[i]);
        }
        return t + u')';
    }

    bool operator==(const Changement &) const = default;

private:
    static QString texteValeur(const std::optional<ValeurSql> &v)
    {
        if (!v)
            return QStringLiteral("absent");
        if (const auto *n = std::get_if<qint64>(&*v))
            return QString::number(*n);
        if (const auto *s = std::get_if<QString>(&*v))
            return *s;
        return QStringLiteral("null");
    }

    std::array<std::optional<ValeurSql>, enregistrement::nombre<R>> m_valeurs{};
};

// The descriptor of R's table, built from R's column list. An alias is made only for upserts ("excluded").
template <class R> class TableDe final : public Table
{
public:
    using Enregistrement = R;

    explicit TableDe(QString alias = {})
        : Table(QLatin1String(R::nomTable),
            enregistrement::infos<R>(),
            std::vector<std::string_view>(std::begin(R::clePrimaire), std::end(R::clePrimaire)),
            std::move(alias))
    {
        const auto &infos = enregistrement::infos<R>();
        std::vector<const ColonneBase *> liste;
        size_t i = 0;
        enregistrement::pourChaqueChamp<R>([&](auto membre, const InfoColonne &) {
            using T = std::remove_cvref_t<decltype(std::declval<R &>().*membre)>;
            m_objets.push_back(std::make_unique<Colonne<T>>(&infos[i++], nomVisible()));
            liste.push_back(m_objets.back().get());
        });
        definirColonnes(std::move(liste));
    }

    [[nodiscard]] std::unique_ptr<TableDe> creerAlias(QString alias) const
    {
        return std::make_unique<TableDe>(std::move(alias));
    }

    // The typed column of a member: table.col(&Article::nom).egal(...)
    template <class T> [[nodiscard]] const Colonne<T> &col(T R::*membre) const
    {
        return static_cast<const Colonne<T> &>(*m_objets[enregistrement::indice(membre)]);
    }

    // The record reader (prefix as in joins: "ventes" finds "ventes.agence_id").
    [[nodiscard]] R lire(const Ligne &ligne, std::string_view prefixe = {}) const
    {
        return enregistrement::lire<R>(ligne, prefixe);
    }

private:
    std::vector<std::unique_ptr<ColonneBase>> m_objets;
};
