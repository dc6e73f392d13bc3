/*
 * Describes the lines of a sale and supplies their row helpers, insert companion and table object.
 * A line's values enter through the companion's insert(), and toColumns() turns them into the
 * columns to write. Reading and writing share one static array, whose entries pair each SQL name
 * with the C++ member it belongs to.
 */
#include "VenteLignesTable.h"

namespace
{
// Quantities are decimal text while prices and amounts are integers, so a fractional quantity
// keeps its digits without passing through a floating-point type.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "vente_id", "venteId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "article_id", "articleId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "conditionnement_id", "conditionnementId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "quantite", "quantite", Genre::Decimal, false, nullptr, nullptr, false, 1 },
    { "prix_unitaire", "prixUnitaire", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "montant", "montant", Genre::Entier, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> VenteLigne::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json VenteLigne::toJson() const
{
    return enregistrement::json(*this);
}

QString VenteLigne::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const VenteLigne &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> VenteLignesCompanion::colonnes()
{
    return descriptions;
}

// montant is stored as given: it is not worked out here from quantite and prixUnitaire, so the
// caller has to supply the finished amount.
VenteLignesCompanion VenteLignesCompanion::insert(QString id,
    QString venteId,
    QString articleId,
    QString conditionnementId,
    QString quantite,
    qint64 prixUnitaire,
    qint64 montant)
{
    VenteLignesCompanion c;
    c.id = std::move(id);
    c.venteId = std::move(venteId);
    c.articleId = std::move(articleId);
    c.conditionnementId = std::move(conditionnementId);
    c.quantite = std::move(quantite);
    c.prixUnitaire = std::move(prixUnitaire);
    c.montant = std::move(montant);
    return c;
}

ColonnesEcrites VenteLignesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString VenteLignesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The column members point into the array, which has static storage, so the pointers stay valid
// however long the table object lives.
VenteLignesTable::VenteLignesTable(QString alias)
    : TableDe(QStringLiteral("vente_lignes"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , venteId(&descriptions[1], aliasedName())
    , articleId(&descriptions[2], aliasedName())
    , conditionnementId(&descriptions[3], aliasedName())
    , quantite(&descriptions[4], aliasedName())
    , prixUnitaire(&descriptions[5], aliasedName())
    , montant(&descriptions[6], aliasedName())
{
    definirColonnes({ &id, &venteId, &articleId, &conditionnementId, &quantite, &prixUnitaire, &montant });
}

// Builds a separate table from the alias alone; nothing of this object is read. Running the
// constructor again makes the new table register its own column members.
std::unique_ptr<VenteLignesTable> VenteLignesTable::createAlias(QString alias) const
{
    return std::make_unique<VenteLignesTable>(std::move(alias));
}
