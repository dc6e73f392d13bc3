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

struct AchatsCompanion;

// One row of "achats", as read.
struct Achat {
    QString id;
    std::optional<QString> numero;
    QString agenceId;
    std::optional<QString> fournisseurId;
    qint64 totalPrincipal;
    qint64 resteDuPrincipal;
    QDateTime acheteLe;
    QString etat;
    QString statut;
    std::optional<QString> achetePar;

    using Compagnon = AchatsCompanion;
    static constexpr const char *nomType = "Achat";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Achat::id,
            &Achat::numero,
            &Achat::agenceId,
            &Achat::fournisseurId,
            &Achat::totalPrincipal,
            &Achat::resteDuPrincipal,
            &Achat::acheteLe,
            &Achat::etat,
            &Achat::statut,
            &Achat::achetePar };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Achat &) const = default;
};

size_t qHash(const Achat &r, size_t graine = 0);

// Change set of "achats": every slot absent unless given.
struct AchatsCompanion {
    Valeur<QString> id;
    Valeur<std::optional<QString>> numero;
    Valeur<QString> agenceId;
    Valeur<std::optional<QString>> fournisseurId;
    Valeur<qint64> totalPrincipal;
    Valeur<qint64> resteDuPrincipal;
    Valeur<QDateTime> acheteLe;
    Valeur<QString> etat;
    Valeur<QString> statut;
    Valeur<std::optional<QString>> achetePar;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "AchatsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &AchatsCompanion::id,
            &AchatsCompanion::numero,
            &AchatsCompanion::agenceId,
            &AchatsCompanion::fournisseurId,
            &AchatsCompanion::totalPrincipal,
            &AchatsCompanion::resteDuPrincipal,
            &AchatsCompanion::acheteLe,
            &AchatsCompanion::etat,
            &AchatsCompanion::statut,
            &AchatsCompanion::achetePar };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static AchatsCompanion insert(QString id,
        QString agenceId,
        qint64 totalPrincipal,
        qint64 resteDuPrincipal,
        QDateTime acheteLe,
        QString etat,
        Valeur<std::optional<QString>> numero = {},
        Valeur<std::optional<QString>> fournisseurId = {},
        Valeur<QString> statut = {},
        Valeur<std::optional<QString>> achetePar = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const AchatsCompanion &) const = default;
};

// Descriptor of "achats". Build through Base; an alias is made only for upserts ("excluded").
class AchatsTable final : public TableDe<Achat>
{
public:
    explicit AchatsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<AchatsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<std::optional<QString>> numero;
    const Colonne<QString> agenceId;
    const Colonne<std::optional<QString>> fournisseurId;
    const Colonne<qint64> totalPrincipal;
    const Colonne<qint64> resteDuPrincipal;
    const Colonne<QDateTime> acheteLe;
    const Colonne<QString> etat;
    const Colonne<QString> statut;
    const Colonne<std::optional<QString>> achetePar;
};
