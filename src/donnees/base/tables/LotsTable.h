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

struct LotsCompanion;

// One row of "lots", as read.
struct Lot {
    QString id;
    std::optional<QString> numero;
    QString agenceId;
    QString produitId;
    std::optional<QString> conditionnementId;
    QString statut;
    QString quantiteVisee;
    std::optional<QString> quantiteObtenue;
    qint64 coutPrevu;
    std::optional<qint64> coutTotal;
    std::optional<QString> coutUnitaire;
    QDateTime creeLe;
    QString etat;
    QString details;

    using Compagnon = LotsCompanion;
    static constexpr const char *nomType = "Lot";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Lot::id,
            &Lot::numero,
            &Lot::agenceId,
            &Lot::produitId,
            &Lot::conditionnementId,
            &Lot::statut,
            &Lot::quantiteVisee,
            &Lot::quantiteObtenue,
            &Lot::coutPrevu,
            &Lot::coutTotal,
            &Lot::coutUnitaire,
            &Lot::creeLe,
            &Lot::etat,
            &Lot::details };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Lot &) const = default;
};

size_t qHash(const Lot &r, size_t graine = 0);

// Change set of "lots": every slot absent unless given.
struct LotsCompanion {
    Valeur<QString> id;
    Valeur<std::optional<QString>> numero;
    Valeur<QString> agenceId;
    Valeur<QString> produitId;
    Valeur<std::optional<QString>> conditionnementId;
    Valeur<QString> statut;
    Valeur<QString> quantiteVisee;
    Valeur<std::optional<QString>> quantiteObtenue;
    Valeur<qint64> coutPrevu;
    Valeur<std::optional<qint64>> coutTotal;
    Valeur<std::optional<QString>> coutUnitaire;
    Valeur<QDateTime> creeLe;
    Valeur<QString> etat;
    Valeur<QString> details;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "LotsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &LotsCompanion::id,
            &LotsCompanion::numero,
            &LotsCompanion::agenceId,
            &LotsCompanion::produitId,
            &LotsCompanion::conditionnementId,
            &LotsCompanion::statut,
            &LotsCompanion::quantiteVisee,
            &LotsCompanion::quantiteObtenue,
            &LotsCompanion::coutPrevu,
            &LotsCompanion::coutTotal,
            &LotsCompanion::coutUnitaire,
            &LotsCompanion::creeLe,
            &LotsCompanion::etat,
            &LotsCompanion::details };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static LotsCompanion insert(QString id,
        QString agenceId,
        QString produitId,
        QString statut,
        QString quantiteVisee,
        QDateTime creeLe,
        QString etat,
        Valeur<std::optional<QString>> numero = {},
        Valeur<std::optional<QString>> conditionnementId = {},
        Valeur<std::optional<QString>> quantiteObtenue = {},
        Valeur<qint64> coutPrevu = {},
        Valeur<std::optional<qint64>> coutTotal = {},
        Valeur<std::optional<QString>> coutUnitaire = {},
        Valeur<QString> details = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const LotsCompanion &) const = default;
};

// Descriptor of "lots". Build through Base; an alias is made only for upserts ("excluded").
class LotsTable final : public TableDe<Lot>
{
public:
    explicit LotsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<LotsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<std::optional<QString>> numero;
    const Colonne<QString> agenceId;
    const Colonne<QString> produitId;
    const Colonne<std::optional<QString>> conditionnementId;
    const Colonne<QString> statut;
    const Colonne<QString> quantiteVisee;
    const Colonne<std::optional<QString>> quantiteObtenue;
    const Colonne<qint64> coutPrevu;
    const Colonne<std::optional<qint64>> coutTotal;
    const Colonne<std::optional<QString>> coutUnitaire;
    const Colonne<QDateTime> creeLe;
    const Colonne<QString> etat;
    const Colonne<QString> details;
};
