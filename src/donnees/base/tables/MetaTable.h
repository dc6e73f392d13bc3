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

struct MetaCompanion;

// One row of "meta", as read.
struct MetaData {
    QString cle;
    QString valeur;

    using Compagnon = MetaCompanion;
    static constexpr const char *nomType = "MetaData";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &MetaData::cle, &MetaData::valeur };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const MetaData &) const = default;
};

size_t qHash(const MetaData &r, size_t graine = 0);

// Change set of "meta": every slot absent unless given.
struct MetaCompanion {
    Valeur<QString> cle;
    Valeur<QString> valeur;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "MetaCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &MetaCompanion::cle, &MetaCompanion::valeur };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static MetaCompanion insert(QString cle, QString valeur);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const MetaCompanion &) const = default;
};

// Descriptor of "meta". Build through Base; an alias is made only for upserts ("excluded").
class MetaTable final : public TableDe<MetaData>
{
public:
    explicit MetaTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<MetaTable> createAlias(QString alias) const;

    const Colonne<QString> cle;
    const Colonne<QString> valeur;
};
