#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "Conversion.h"
#include "ErreurBase.h"
#include "InfoColonne.h"
#include "Ligne.h"
#include "Table.h"

#include <nlohmann/json.hpp>

// Generic work on records and change sets. A record R declares its fields in column order through
// R::champs() (a tuple of member pointers) and R::colonnes() (the matching column descriptions).
namespace enregistrement
{
template <class R, class F> void pourChaqueChamp(F &&f)
{
    const auto champs = R::champs();
    const auto infos = R::colonnes();
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        (f(std::get<I>(champs), infos[I]), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(champs)>>{});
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
        for (const auto &info : R::colonnes()) {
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
                                     .arg(QLatin1String(info.champ), QLatin1String(R::nomType)));
            conversion::depuisSql(*v, r.*membre);
        }
    });
    return r;
}

template <class R> nlohmann::ordered_json json(const R &r)
{
    nlohmann::ordered_json objet = nlohmann::ordered_json::object();
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) { objet[info.champ] = conversion::json(r.*membre); });
    return objet;
}

template <class R> QString texte(const R &r)
{
    QString t = QLatin1String(R::nomType) + u'(';
    bool premier = true;
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &info) {
        if (!premier)
            t += QStringLiteral(", ");
        premier = false;
        t += QLatin1String(info.champ) + QStringLiteral(": ") + conversion::texte(r.*membre);
    });
    return t + u')';
}

template <class R> size_t hachage(const R &r, size_t graine)
{
    pourChaqueChamp<R>([&](auto membre, const InfoColonne &) { graine = conversion::hachage(r.*membre, graine); });
    return graine;
}

// Change sets: the present slots as written columns, and the text form.
template <class C> ColonnesEcrites colonnes(const C &c)
{
    ColonnesEcrites resultat;
    pourChaqueChamp<C>([&](auto membre, const InfoColonne &info) {
        const auto &slot = c.*membre;
        if (slot.present())
            resultat.push_back({ &info, conversion::versSql(slot.valeur()) });
    });
    return resultat;
}

template <class T> QString texteSlot(const Valeur<T> &slot)
{
    return slot.present() ? QStringLiteral("Value(") + conversion::texte(slot.valeur()) + u')'
                          : QStringLiteral("Value.absent()");
}

template <class C> QString texteCompagnon(const C &c)
{
    QString t = QLatin1String(C::nomType) + u'(';
    bool premier = true;
    pourChaqueChamp<C>([&](auto membre, const InfoColonne &info) {
        if (!premier)
            t += QStringLiteral(", ");
        premier = false;
        t += QLatin1String(info.champ) + QStringLiteral(": ") + texteSlot(c.*membre);
    });
    if constexpr (requires { c.rowid; })
        t += QStringLiteral(", rowid: ") + texteSlot(c.rowid);
    return t + u')';
}
} // namespace enregistrement

// A table descriptor bound to its record type.
template <class R> class TableDe : public Table
{
public:
    using Enregistrement = R;
    using Compagnon = typename R::Compagnon;

    // The record reader (prefix as in joins: "ventes" finds "ventes.agence_id").
    [[nodiscard]] R map(const Ligne &ligne, std::string_view prefixe = {}) const
    {
        return enregistrement::lire<R>(ligne, prefixe);
    }

protected:
    using Table::Table;
};
