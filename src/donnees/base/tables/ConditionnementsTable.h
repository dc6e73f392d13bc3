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

struct ConditionnementsCompanion;

// One row of "conditionnements", as read.
struct Conditionnement {
    QString id;
    QString articleId;
    QString nom;
    QString facteur;
    std::optional<qint64> prixVente;
    std::optional<QString> devisePrix;
    bool estUniteBase;

    using Compagnon = ConditionnementsCompanion;
    static constexpr const char *nomType = "Conditionnement";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Conditionnement::id,
            &Conditionnement::articleId,
            &Conditionnement::nom,
            &Conditionnement::facteur,
            &Conditionnement::prixVente,
            &Conditionnement::devisePrix,
            &Conditionnement::estUniteBase };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Conditionnement &) const = default;
};

size_t qHash(const Conditionnement &r, size_t graine = 0);

// Change set of "conditionnements": every slot absent unless given.
struct ConditionnementsCompanion {
    Valeur<QString> id;
    Valeur<QString> articleId;
    Valeur<QString> nom;
    Valeur<QString> facteur;
    Valeur<std::optional<qint64>> prixVente;
    Valeur<std::optional<QString>> devisePrix;
    Valeur<bool> estUniteBase;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "ConditionnementsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &ConditionnementsCompanion::id,
            &ConditionnementsCompanion::articleId,
            &ConditionnementsCompanion::nom,
            &ConditionnementsCompanion::facteur,
            &ConditionnementsCompanion::prixVente,
            &ConditionnementsCompanion::devisePrix,
            &ConditionnementsCompanion::estUniteBase };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static ConditionnementsCompanion insert(QString id,
        QString articleId,
        QString nom,
        QString facteur,
        Valeur<std::optional<qint64>> prixVente = {},
        Valeur<std::optional<QString>> devisePrix = {},
        Valeur<bool> estUniteBase = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ConditionnementsCompanion &) const = default;
};

// Descriptor of "conditionnements". Build through Base; an alias is made only for upserts ("excluded").
class ConditionnementsTable final : public TableDe<Conditionnement>
{
public:
    explicit ConditionnementsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<ConditionnementsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> articleId;
    const Colonne<QString> nom;
    const Colonne<QString> facteur;
    const Colonne<std::optional<qint64>> prixVente;
    const Colonne<std::optional<QString>> devisePrix;
    const Colonne<bool> estUniteBase;
};
