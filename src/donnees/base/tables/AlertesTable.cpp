/*
 * Holds the column descriptions of "alertes" and builds on them the read side, the row Alerte, and
 * the write side, AlertesCompanion. The table object exposes the same columns under a table name
 * or alias, while the conversions are left to the enregistrement helpers.
 */
#include "AlertesTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "agence_id", "agenceId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "article_id", "articleId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "quantite", "quantite", Genre::Decimal, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> Alerte::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Alerte::toJson() const
{
    return enregistrement::json(*this);
}

QString Alerte::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Alerte &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> AlertesCompanion::colonnes()
{
    return descriptions;
}

// Four QString arguments in a row: the compiler cannot catch two that are swapped, so callers must
// keep to the order id, agenceId, articleId, quantite.
AlertesCompanion AlertesCompanion::insert(QString id, QString agenceId, QString articleId, QString quantite)
{
    AlertesCompanion c;
    c.id = std::move(id);
    c.agenceId = std::move(agenceId);
    c.articleId = std::move(articleId);
    c.quantite = std::move(quantite);
    return c;
}

ColonnesEcrites AlertesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString AlertesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

AlertesTable::AlertesTable(QString alias)
    : TableDe(QStringLiteral("alertes"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , agenceId(&descriptions[1], aliasedName())
    , articleId(&descriptions[2], aliasedName())
    , quantite(&descriptions[3], aliasedName())
{
    definirColonnes({ &id, &agenceId, &articleId, &quantite });
}

// Builds a separate table object, owned by the caller, whose columns are bound to the new alias.
// The alias of the current object is not used.
std::unique_ptr<AlertesTable> AlertesTable::createAlias(QString alias) const
{
    return std::make_unique<AlertesTable>(std::move(alias));
}
