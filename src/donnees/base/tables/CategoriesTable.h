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

struct CategoriesCompanion;

// One row of "categories", as read.
struct Category {
    QString id;
    QString nom;

    using Compagnon = CategoriesCompanion;
    static constexpr const char *nomType = "Category";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Category::id, &Category::nom };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Category &) const = default;
};

size_t qHash(const Category &r, size_t graine = 0);

// Change set of "categories": every slot absent unless given.
struct CategoriesCompanion {
    Valeur<QString> id;
    Valeur<QString> nom;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "CategoriesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &CategoriesCompanion::id, &CategoriesCompanion::nom };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static CategoriesCompanion insert(QString id, QString nom);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const CategoriesCompanion &) const = default;
};

// Descriptor of "categories". Build through Base; an alias is made only for upserts ("excluded").
class CategoriesTable final : public TableDe<Category>
{
public:
    explicit CategoriesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<CategoriesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> nom;
};
