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

struct SoldesCompanion;

// One row of "soldes", as read.
struct Solde {
    QString agenceId;
    QString articleId;
    QString quantite;

    using Compagnon = SoldesCompanion;
    static constexpr const char *nomType = "Solde";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Solde::agenceId, &Solde::articleId, &Solde::quantite };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Solde &) const = default;
};

size_t qHash(const Solde &r, size_t graine = 0);

// Change set of "soldes": every slot absent unless given.
struct SoldesCompanion {
    Valeur<QString> agenceId;
    Valeur<QString> articleId;
    Valeur<QString> quantite;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "SoldesCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &SoldesCompanion::agenceId, &SoldesCompanion::articleId, &SoldesCompanion::quantite };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static SoldesCompanion insert(QString agenceId, QString articleId, QString quantite);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const SoldesCompanion &) const = default;
};

// Descriptor of "soldes". Build through Base; an alias is made only for upserts ("excluded").
class SoldesTable final : public TableDe<Solde>
{
public:
    explicit SoldesTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<SoldesTable> createAlias(QString alias) const;

    const Colonne<QString> agenceId;
    const Colonne<QString> articleId;
    const Colonne<QString> quantite;
};
