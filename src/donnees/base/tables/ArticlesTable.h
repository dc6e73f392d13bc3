#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <tuple>

#include "donnees/base/Enregistrement.h"
#include "donnees/base/Valeur.h"

#include <nlohmann/json.hpp>

struct ArticlesCompanion;

// One row of "articles", as read.
struct Article {
    QString id;
    QString nom;
    std::optional<QString> reference;
    QString nature;
    QString uniteBase;
    std::optional<QString> seuilAlerte;
    bool actif;
    std::optional<QString> categorieId;
    std::optional<QString> photo;

    using Compagnon = ArticlesCompanion;
    static constexpr const char *nomType = "Article";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Article::id,
            &Article::nom,
            &Article::reference,
            &Article::nature,
            &Article::uniteBase,
            &Article::seuilAlerte,
            &Article::actif,
            &Article::categorieId,
            &Article::photo };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Article &) const = default;
};

size_t qHash(const Article &r, size_t graine = 0);

// Change set of "articles": every slot absent unless given.
struct ArticlesCompanion {
    Valeur<QString> id;
    Valeur<QString> nom;
    Valeur<std::optional<QString>> reference;
    Valeur<QString> nature;
    Valeur<QString> uniteBase;
    Valeur<std::optional<QString>> seuilAlerte;
    Valeur<bool> actif;
    Valeur<std::optional<QString>> categorieId;
    Valeur<std::optional<QString>> photo;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "ArticlesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &ArticlesCompanion::id,
            &ArticlesCompanion::nom,
            &ArticlesCompanion::reference,
            &ArticlesCompanion::nature,
            &ArticlesCompanion::uniteBase,
            &ArticlesCompanion::seuilAlerte,
            &ArticlesCompanion::actif,
            &ArticlesCompanion::categorieId,
            &ArticlesCompanion::photo };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static ArticlesCompanion insert(QString id,
        QString nom,
        QString nature,
        QString uniteBase,
        Valeur<std::optional<QString>> reference = {},
        Valeur<std::optional<QString>> seuilAlerte = {},
        Valeur<bool> actif = {},
        Valeur<std::optional<QString>> categorieId = {},
        Valeur<std::optional<QString>> photo = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ArticlesCompanion &) const = default;
};

// Descriptor of "articles". Build through Base; an alias is made only for upserts ("excluded").
class ArticlesTable final : public TableDe<Article>
{
public:
    explicit ArticlesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<ArticlesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> nom;
    const Colonne<std::optional<QString>> reference;
    const Colonne<QString> nature;
    const Colonne<QString> uniteBase;
    const Colonne<std::optional<QString>> seuilAlerte;
    const Colonne<bool> actif;
    const Colonne<std::optional<QString>> categorieId;
    const Colonne<std::optional<QString>> photo;
};
