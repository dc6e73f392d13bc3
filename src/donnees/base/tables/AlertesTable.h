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

struct AlertesCompanion;

// One row of "alertes", as read.
struct Alerte {
    QString id;
    QString agenceId;
    QString articleId;
    QString quantite;

    using Compagnon = AlertesCompanion;
    static constexpr const char *nomType = "Alerte";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Alerte::id, &Alerte::agenceId, &Alerte::articleId, &Alerte::quantite };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Alerte &) const = default;
};

size_t qHash(const Alerte &r, size_t graine = 0);

// Change set of "alertes": every slot absent unless given.
struct AlertesCompanion {
    Valeur<QString> id;
    Valeur<QString> agenceId;
    Valeur<QString> articleId;
    Valeur<QString> quantite;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "AlertesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &AlertesCompanion::id,
            &AlertesCompanion::agenceId,
            &AlertesCompanion::articleId,
            &AlertesCompanion::quantite };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static AlertesCompanion insert(QString id, QString agenceId, QString articleId, QString quantite);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const AlertesCompanion &) const = default;
};

// Descriptor of "alertes". Build through Base; an alias is made only for upserts ("excluded").
class AlertesTable final : public TableDe<Alerte>
{
public:
    explicit AlertesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<AlertesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> agenceId;
    const Colonne<QString> articleId;
    const Colonne<QString> quantite;
};
