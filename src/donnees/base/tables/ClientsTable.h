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

struct ClientsCompanion;

// One row of "clients", as read.
struct Client {
    QString id;
    QString nom;
    std::optional<QString> telephone;
    qint64 soldeDu;

    using Compagnon = ClientsCompanion;
    static constexpr const char *nomType = "Client";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{ &Client::id, &Client::nom, &Client::telephone, &Client::soldeDu };
    }

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const Client &) const = default;
};

size_t qHash(const Client &r, size_t graine = 0);

// Change set of "clients": every slot absent unless given.
struct ClientsCompanion {
    Valeur<QString> id;
    Valeur<QString> nom;
    Valeur<std::optional<QString>> telephone;
    Valeur<qint64> soldeDu;
    Valeur<qint64> rowid; // never written

    static constexpr const char *nomType = "ClientsCompanion";
    static std::span<const InfoColonne> colonnes();
    static constexpr auto champs()
    {
        return std::tuple{
            &ClientsCompanion::id, &ClientsCompanion::nom, &ClientsCompanion::telephone, &ClientsCompanion::soldeDu
        };
    }

    // Insert form: the required values are plain arguments.
    [[nodiscard]] static ClientsCompanion insert(
        QString id, QString nom, Valeur<std::optional<QString>> telephone = {}, Valeur<qint64> soldeDu = {});

    [[nodiscard]] ColonnesEcrites toColumns() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClientsCompanion &) const = default;
};

// Descriptor of "clients". Build through Base; an alias is made only for upserts ("excluded").
class ClientsTable final : public TableDe<Client>
{
public:
    explicit ClientsTable(QString alias = {});
    [[nodiscard]] std::unique_ptr<ClientsTable> createAlias(QString alias) const;

    const Colonne<QString> id;
    const Colonne<QString> nom;
    const Colonne<std::optional<QString>> telephone;
    const Colonne<qint64> soldeDu;
};
