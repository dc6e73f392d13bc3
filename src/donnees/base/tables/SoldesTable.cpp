/*
 * Describes stock balances, one row per agency and article, and supplies the row, companion and
 * table code for them. The static array is the common source of the column data, and the table's
 * constructor relies on its order.
 */
#include "SoldesTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "agence_id", "agenceId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "article_id", "articleId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "quantite", "quantite", Genre::Decimal, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> Solde::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Solde::toJson() const
{
    return enregistrement::json(*this);
}

QString Solde::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Solde &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> SoldesCompanion::colonnes()
{
    return descriptions;
}

// quantite is taken as text, not as a number; its column kind is Decimal, so it has to be written
// as a decimal.
SoldesCompanion SoldesCompanion::insert(QString agenceId, QString articleId, QString quantite)
{
    SoldesCompanion c;
    c.agenceId = std::move(agenceId);
    c.articleId = std::move(articleId);
    c.quantite = std::move(quantite);
    return c;
}

ColonnesEcrites SoldesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString SoldesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The key has two columns: one article may have a row in each of several agencies, but only one
// row per agency.
SoldesTable::SoldesTable(QString alias)
    : TableDe(QStringLiteral("soldes"), descriptions, { "agence_id", "article_id" }, std::move(alias))
    , agenceId(&descriptions[0], aliasedName())
    , articleId(&descriptions[1], aliasedName())
    , quantite(&descriptions[2], aliasedName())
{
    definirColonnes({ &agenceId, &articleId, &quantite });
}

std::unique_ptr<SoldesTable> SoldesTable::createAlias(QString alias) const
{
    return std::make_unique<SoldesTable>(std::move(alias));
}
