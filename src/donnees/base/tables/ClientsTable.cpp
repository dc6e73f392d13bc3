/*
 * Describes the columns of "clients" and shares them between the row Client, the companion used
 * for writing and the table object. insert() collects the values, toColumns() converts them for a
 * write, and the JSON, text and hash functions delegate to the enregistrement helpers.
 */
#include "ClientsTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "telephone", "telephone", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "solde_du", "soldeDu", Genre::Entier, false, "0", nullptr, false, 1 },
};
}

std::span<const InfoColonne> Client::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Client::toJson() const
{
    return enregistrement::json(*this);
}

QString Client::toString() const
{
    return enregistrement::texte(*this);
}

// As a free function beside Client it is found by argument-dependent lookup, which lets QHash and
// QSet use rows as keys. Rows that compare equal must give the same hash for the same seed.
size_t qHash(const Client &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> ClientsCompanion::colonnes()
{
    return descriptions;
}

// soldeDu can be wrapped without an optional because the column has the default 0 and is not
// nullable; telephone has no default but accepts null, hence the optional inside Valeur.
ClientsCompanion ClientsCompanion::insert(
    QString id, QString nom, Valeur<std::optional<QString>> telephone, Valeur<qint64> soldeDu)
{
    ClientsCompanion c;
    c.id = std::move(id);
    c.nom = std::move(nom);
    c.telephone = std::move(telephone);
    c.soldeDu = std::move(soldeDu);
    return c;
}

ColonnesEcrites ClientsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString ClientsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

ClientsTable::ClientsTable(QString alias)
    : TableDe(QStringLiteral("clients"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , nom(&descriptions[1], aliasedName())
    , telephone(&descriptions[2], aliasedName())
    , soldeDu(&descriptions[3], aliasedName())
{
    definirColonnes({ &id, &nom, &telephone, &soldeDu });
}

std::unique_ptr<ClientsTable> ClientsTable::createAlias(QString alias) const
{
    return std::make_unique<ClientsTable>(std::move(alias));
}
