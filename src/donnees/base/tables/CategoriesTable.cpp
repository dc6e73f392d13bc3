/*
 * Ties the table "categories" to its row type Category and to CategoriesCompanion through one
 * shared array of two columns. Inserts go from insert() to toColumns(); the other conversions are
 * passed to the enregistrement helpers.
 */
#include "CategoriesTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> Category::colonnes()
{
    return descriptions;
}

// ordered_json keeps keys in the order they are added, unlike the default nlohmann type, which
// sorts them.
nlohmann::ordered_json Category::toJson() const
{
    return enregistrement::json(*this);
}

QString Category::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Category &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> CategoriesCompanion::colonnes()
{
    return descriptions;
}

CategoriesCompanion CategoriesCompanion::insert(QString id, QString nom)
{
    CategoriesCompanion c;
    c.id = std::move(id);
    c.nom = std::move(nom);
    return c;
}

ColonnesEcrites CategoriesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString CategoriesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The string "id" names the key column by its SQL name, so it has to match the first field of an
// entry in descriptions.
CategoriesTable::CategoriesTable(QString alias)
    : TableDe(QStringLiteral("categories"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , nom(&descriptions[1], aliasedName())
{
    definirColonnes({ &id, &nom });
}

std::unique_ptr<CategoriesTable> CategoriesTable::createAlias(QString alias) const
{
    return std::make_unique<CategoriesTable>(std::move(alias));
}
