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

struct FournisseursCompanion;

// One row of "fournisseurs", as read.
struct Fournisseur {
    QString id;
    QString nom;
    std::optional<QString> telephone;

    using Compagnon = FournisseursCompanion;
    static constexpr const char *nomType = "Fournisseur";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Fournisseur::id, &Fournisseur::nom, &Fournisseur::telephone };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Fournisseur &) const = default;
};

size_t qHash(const Fournisseur &r, size_t graine = 0);

// Change set of "fournisseurs": every slot absent unless given.
struct FournisseursCompanion {
    Valeur<QString> id;
    Valeur<QString> nom;
    Valeur<std::optional<QString>> telephone;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "FournisseursCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &FournisseursCompanion::id, &FournisseursCompanion::nom, &FournisseursCompanion::telephone };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static FournisseursCompanion insert(
        QString id, QString nom, Valeur<std::optional<QString>> telephone = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const FournisseursCompanion &) const = default;
};

// Descriptor of "fournisseurs". Build through Base; an alias is made only for upserts ("excluded").
class FournisseursTable final : public TableDe<Fournisseur>
{
public:
    explicit FournisseursTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<FournisseursTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> nom;
    const Colonne<std::optional<QString>> telephone;
};
