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

struct OperationsCompanion;

// One row of "operations", as read.
struct Operation {
    qint64 ordre;
    QString id;
    QString type;
    QString payload;
    QDateTime creeLe;
    QString statut;
    std::optional<QString> erreur;
    qint64 essais;

    using Compagnon = OperationsCompanion;
    static constexpr const char *nomType = "Operation";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Operation::ordre,
            &Operation::id,
            &Operation::type,
            &Operation::payload,
            &Operation::creeLe,
            &Operation::statut,
            &Operation::erreur,
            &Operation::essais };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Operation &) const = default;
};

size_t qHash(const Operation &r, size_t graine = 0);

// Change set of "operations": every slot absent unless given.
struct OperationsCompanion {
    Valeur<qint64> ordre;
    Valeur<QString> id;
    Valeur<QString> type;
    Valeur<QString> payload;
    Valeur<QDateTime> creeLe;
    Valeur<QString> statut;
    Valeur<std::optional<QString>> erreur;
    Valeur<qint64> essais;

    static constexpr const char *nomType = "OperationsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &OperationsCompanion::ordre,
            &OperationsCompanion::id,
            &OperationsCompanion::type,
            &OperationsCompanion::payload,
            &OperationsCompanion::creeLe,
            &OperationsCompanion::statut,
            &OperationsCompanion::erreur,
            &OperationsCompanion::essais };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static OperationsCompanion insert(QString id,
        QString type,
        QString payload,
        QDateTime creeLe,
        Valeur<qint64> ordre = {},
        Valeur<QString> statut = {},
        Valeur<std::optional<QString>> erreur = {},
        Valeur<qint64> essais = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const OperationsCompanion &) const = default;
};

// Descriptor of "operations". Build through Base; an alias is made only for upserts ("excluded").
class OperationsTable final : public TableDe<Operation>
{
public:
    explicit OperationsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<OperationsTable> createAlias(QString alias) const;

    const Colonne<qint64> ordre;
    const Colonne<QString> id;
    const Colonne<QString> type;
    const Colonne<QString> payload;
    const Colonne<QDateTime> creeLe;
    const Colonne<QString> statut;
    const Colonne<std::optional<QString>> erreur;
    const Colonne<qint64> essais;
};
