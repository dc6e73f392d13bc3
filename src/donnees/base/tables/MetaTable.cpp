/*
 * Describes the key and value columns of "meta" once for the row MetaData, its companion and the
 * table object. insert() and toColumns() prepare a write, and the enregistrement helpers handle
 * JSON, text and hashing.
 */
#include "MetaTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "cle", "cle", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "valeur", "valeur", Genre::Texte, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> MetaData::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json MetaData::toJson() const
{
    return enregistrement::json(*this);
}

QString MetaData::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const MetaData &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> MetaCompanion::colonnes()
{
    return descriptions;
}

// Both texts are required, so an entry with no value has to be an empty string rather than null.
MetaCompanion MetaCompanion::insert(QString cle, QString valeur)
{
    MetaCompanion c;
    c.cle = std::move(cle);
    c.valeur = std::move(valeur);
    return c;
}

ColonnesEcrites MetaCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString MetaCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The key column is cle, and there is no id column in this table.
MetaTable::MetaTable(QString alias)
    : TableDe(QStringLiteral("meta"), descriptions, { "cle" }, std::move(alias))
    , cle(&descriptions[0], aliasedName())
    , valeur(&descriptions[1], aliasedName())
{
    definirColonnes({ &cle, &valeur });
}

std::unique_ptr<MetaTable> MetaTable::createAlias(QString alias) const
{
    return std::make_unique<MetaTable>(std::move(alias));
}
