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

struct AgencesCompanion;

// One row of "agences", as read.
struct Agence {
    QString id;
    QString nom;

    using Compagnon = AgencesCompanion;
    static constexpr const char *nomType = "Agence";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Agence::id, &Agence::nom };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Agence &) const = default;
};

size_t qHash(const Agence &r, size_t graine = 0);

// Change set of "agences": every slot absent unless given.
struct AgencesCompanion {
    Valeur<QString> id;
    Valeur<QString> nom;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "AgencesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &AgencesCompanion::id, &AgencesCompanion::nom };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static AgencesCompanion insert(QString id, QString nom);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const AgencesCompanion &) const = default;
};

// Descriptor of "agences". Build through Base; an alias is made only for upserts ("excluded").
class AgencesTable final : public TableDe<Agence>
{
public:
    explicit AgencesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<AgencesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> nom;
};
