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

struct ReglementsClientsCompanion;

// One row of "reglements_clients", as read.
struct ReglementsClient {
    QString id;
    QString clientId;
    qint64 montant;
    QString devise;
    QDateTime regleLe;
    QString etat;

    using Compagnon = ReglementsClientsCompanion;
    static constexpr const char *nomType = "ReglementsClient";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &ReglementsClient::id,
            &ReglementsClient::clientId,
            &ReglementsClient::montant,
            &ReglementsClient::devise,
            &ReglementsClient::regleLe,
            &ReglementsClient::etat };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReglementsClient &) const = default;
};

size_t qHash(const ReglementsClient &r, size_t graine = 0);

// Change set of "reglements_clients": every slot absent unless given.
struct ReglementsClientsCompanion {
    Valeur<QString> id;
    Valeur<QString> clientId;
    Valeur<qint64> montant;
    Valeur<QString> devise;
    Valeur<QDateTime> regleLe;
    Valeur<QString> etat;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "ReglementsClientsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &ReglementsClientsCompanion::id,
            &ReglementsClientsCompanion::clientId,
            &ReglementsClientsCompanion::montant,
            &ReglementsClientsCompanion::devise,
            &ReglementsClientsCompanion::regleLe,
            &ReglementsClientsCompanion::etat };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static ReglementsClientsCompanion insert(
        QString id, QString clientId, qint64 montant, QString devise, QDateTime regleLe, QString etat);

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReglementsClientsCompanion &) const = default;
};

// Descriptor of "reglements_clients". Build through Base; an alias is made only for upserts ("excluded").
class ReglementsClientsTable final : public TableDe<ReglementsClient>
{
public:
    explicit ReglementsClientsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<ReglementsClientsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> clientId;
    const Colonne<qint64> montant;
    const Colonne<QString> devise;
    const Colonne<QDateTime> regleLe;
    const Colonne<QString> etat;
};
