/*
 * Describes the columns of "articles" in a single array read by the row Article, by
 * ArticlesCompanion and by the table object. A companion made by insert() becomes writable columns
 * through toColumns(), and rows go out as JSON or text through the enregistrement helpers. Column
 * order matters here because the constructor addresses the array by position.
 */
#include "ArticlesTable.h"

namespace
{
// seuil_alerte is Decimal and nullable. actif has the default 1 and a CHECK that limits it to 0 or
// 1; SQL lets NULL pass a CHECK, so the nullable field being false is a separate rule.
// categorie_id and photo carry 2 in the last field, the others 1.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "reference", "reference", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "nature", "nature", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "unite_base", "uniteBase", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "seuil_alerte", "seuilAlerte", Genre::Decimal, true, nullptr, nullptr, false, 1 },
    { "actif", "actif", Genre::Booleen, false, "1", "CHECK (\"actif\" IN (0, 1))", false, 1 },
    { "categorie_id", "categorieId", Genre::Texte, true, nullptr, nullptr, false, 2 },
    { "photo", "photo", Genre::Texte, true, nullptr, nullptr, false, 2 },
};
}

std::span<const InfoColonne> Article::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Article::toJson() const
{
    return enregistrement::json(*this);
}

QString Article::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Article &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> ArticlesCompanion::colonnes()
{
    return descriptions;
}

// The argument order is not the column order: reference is at index 2 in the array but comes fifth
// here, after the four required texts. Assignment below is by name, so the difference does no
// harm.
ArticlesCompanion ArticlesCompanion::insert(QString id,
    QString nom,
    QString nature,
    QString uniteBase,
    Valeur<std::optional<QString>> reference,
    Valeur<std::optional<QString>> seuilAlerte,
    Valeur<bool> actif,
    Valeur<std::optional<QString>> categorieId,
    Valeur<std::optional<QString>> photo)
{
    ArticlesCompanion c;
    c.id = std::move(id);
    c.nom = std::move(nom);
    c.nature = std::move(nature);
    c.uniteBase = std::move(uniteBase);
    c.reference = std::move(reference);
    c.seuilAlerte = std::move(seuilAlerte);
    c.actif = std::move(actif);
    c.categorieId = std::move(categorieId);
    c.photo = std::move(photo);
    return c;
}

ColonnesEcrites ArticlesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString ArticlesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// A column gets its description and the aliased name together, so a wrong index would bind a
// member to another column's name and Genre.
ArticlesTable::ArticlesTable(QString alias)
    : TableDe(QStringLiteral("articles"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , nom(&descriptions[1], aliasedName())
    , reference(&descriptions[2], aliasedName())
    , nature(&descriptions[3], aliasedName())
    , uniteBase(&descriptions[4], aliasedName())
    , seuilAlerte(&descriptions[5], aliasedName())
    , actif(&descriptions[6], aliasedName())
    , categorieId(&descriptions[7], aliasedName())
    , photo(&descriptions[8], aliasedName())
{
    definirColonnes({ &id, &nom, &reference, &nature, &uniteBase, &seuilAlerte, &actif, &categorieId, &photo });
}

std::unique_ptr<ArticlesTable> ArticlesTable::createAlias(QString alias) const
{
    return std::make_unique<ArticlesTable>(std::move(alias));
}
