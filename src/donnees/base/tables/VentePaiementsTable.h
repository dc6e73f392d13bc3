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

struct VentePaiementsCompanion;

// One row of "vente_paiements", as read.
struct VentePaiement {
    QString id;
    QString venteId;
    qint64 montant;
    QString devise;
    QString mode;

    using Compagnon = VentePaiementsCompanion;
    static constexpr const char *nomType = "VentePaiement";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &VentePaiement::id,
            &VentePaiement::venteId,
            &VentePaiement::montant,
            &VentePaiement::devise,
            &VentePaiement::mode };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const VentePaiement &) const = default;
};

size_t qHash(const VentePaiement &r, size_t graine = 0);

// Change set of "vente_paiements": every slot absent unless given.
struct VentePaiementsCompanion {
    Valeur<QString> id;
    Valeur<QString> venteId;
    Valeur<qint64> montant;
    Valeur<QString> devise;
    Valeur<QString> mode;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "VentePaiementsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &VentePaiementsCompanion::id,
            &VentePaiementsCompanion::venteId,
            &VentePaiementsCompanion::montant,
            &VentePaiementsCompanion::devise,
            &VentePaiementsCompanion::mode };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static VentePaiementsCompanion insert(
        QString id, QString venteId, qint64 montant, QString devise, QString mode);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const VentePaiementsCompanion &) const = default;
};

// Descriptor of "vente_paiements". Build through Base; an alias is made only for upserts ("excluded").
class VentePaiementsTable final : public TableDe<VentePaiement>
{
public:
    explicit VentePaiementsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<VentePaiementsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> venteId;
    const Colonne<qint64> montant;
    const Colonne<QString> devise;
    const Colonne<QString> mode;
};
