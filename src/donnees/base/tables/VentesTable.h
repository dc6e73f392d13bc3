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

struct VentesCompanion;

// One row of "ventes", as read.
struct Vente {
    QString id;
    QString numero;
    QString agenceId;
    std::optional<QString> clientId;
    QString devise;
    qint64 total;
    qint64 paye;
    qint64 rendu;
    qint64 resteDu;
    QString statut;
    QDateTime venduLe;
    QString etat;
    std::optional<QString> venduPar;

    using Compagnon = VentesCompanion;
    static constexpr const char *nomType = "Vente";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Vente::id,
            &Vente::numero,
            &Vente::agenceId,
            &Vente::clientId,
            &Vente::devise,
            &Vente::total,
            &Vente::paye,
            &Vente::rendu,
            &Vente::resteDu,
            &Vente::statut,
            &Vente::venduLe,
            &Vente::etat,
            &Vente::venduPar };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Vente &) const = default;
};

size_t qHash(const Vente &r, size_t graine = 0);

// Change set of "ventes": every slot absent unless given.
struct VentesCompanion {
    Valeur<QString> id;
    Valeur<QString> numero;
    Valeur<QString> agenceId;
    Valeur<std::optional<QString>> clientId;
    Valeur<QString> devise;
    Valeur<qint64> total;
    Valeur<qint64> paye;
    Valeur<qint64> rendu;
    Valeur<qint64> resteDu;
    Valeur<QString> statut;
    Valeur<QDateTime> venduLe;
    Valeur<QString> etat;
    Valeur<std::optional<QString>> venduPar;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "VentesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &VentesCompanion::id,
            &VentesCompanion::numero,
            &VentesCompanion::agenceId,
            &VentesCompanion::clientId,
            &VentesCompanion::devise,
            &VentesCompanion::total,
            &VentesCompanion::paye,
            &VentesCompanion::rendu,
            &VentesCompanion::resteDu,
            &VentesCompanion::statut,
            &VentesCompanion::venduLe,
            &VentesCompanion::etat,
            &VentesCompanion::venduPar };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static VentesCompanion insert(QString id,
        QString numero,
        QString agenceId,
        QString devise,
        qint64 total,
        qint64 paye,
        qint64 rendu,
        qint64 resteDu,
        QDateTime venduLe,
        QString etat,
        Valeur<std::optional<QString>> clientId = {},
        Valeur<QString> statut = {},
        Valeur<std::optional<QString>> venduPar = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const VentesCompanion &) const = default;
};

// Descriptor of "ventes". Build through Base; an alias is made only for upserts ("excluded").
class VentesTable final : public TableDe<Vente>
{
public:
    explicit VentesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<VentesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> numero;
    const Colonne<QString> agenceId;
    const Colonne<std::optional<QString>> clientId;
    const Colonne<QString> devise;
    const Colonne<qint64> total;
    const Colonne<qint64> paye;
    const Colonne<qint64> rendu;
    const Colonne<qint64> resteDu;
    const Colonne<QString> statut;
    const Colonne<QDateTime> venduLe;
    const Colonne<QString> etat;
    const Colonne<std::optional<QString>> venduPar;
};
