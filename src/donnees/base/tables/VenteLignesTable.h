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

struct VenteLignesCompanion;

// One row of "vente_lignes", as read.
struct VenteLigne {
    QString id;
    QString venteId;
    QString articleId;
    QString conditionnementId;
    QString quantite;
    qint64 prixUnitaire;
    qint64 montant;

    using Compagnon = VenteLignesCompanion;
    static constexpr const char *nomType = "VenteLigne";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &VenteLigne::id,
            &VenteLigne::venteId,
            &VenteLigne::articleId,
            &VenteLigne::conditionnementId,
            &VenteLigne::quantite,
            &VenteLigne::prixUnitaire,
            &VenteLigne::montant };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const VenteLigne &) const = default;
};

size_t qHash(const VenteLigne &r, size_t graine = 0);

// Change set of "vente_lignes": every slot absent unless given.
struct VenteLignesCompanion {
    Valeur<QString> id;
    Valeur<QString> venteId;
    Valeur<QString> articleId;
    Valeur<QString> conditionnementId;
    Valeur<QString> quantite;
    Valeur<qint64> prixUnitaire;
    Valeur<qint64> montant;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "VenteLignesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &VenteLignesCompanion::id,
            &VenteLignesCompanion::venteId,
            &VenteLignesCompanion::articleId,
            &VenteLignesCompanion::conditionnementId,
            &VenteLignesCompanion::quantite,
            &VenteLignesCompanion::prixUnitaire,
            &VenteLignesCompanion::montant };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static VenteLignesCompanion insert(QString id,
        QString venteId,
        QString articleId,
        QString conditionnementId,
        QString quantite,
        qint64 prixUnitaire,
        qint64 montant);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const VenteLignesCompanion &) const = default;
};

// Descriptor of "vente_lignes". Build through Base; an alias is made only for upserts ("excluded").
class VenteLignesTable final : public TableDe<VenteLigne>
{
public:
    explicit VenteLignesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<VenteLignesTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> venteId;
    const Colonne<QString> articleId;
    const Colonne<QString> conditionnementId;
    const Colonne<QString> quantite;
    const Colonne<qint64> prixUnitaire;
    const Colonne<qint64> montant;
};
