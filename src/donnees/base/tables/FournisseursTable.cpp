/*
 * Serves the three columns of "fournisseurs" from one static array to the row Fournisseur, its
 * companion and the table object. Values to write pass through insert() and then toColumns(); rows
 * are turned into JSON, text or a hash by the enregistrement helpers.
 */
#include "FournisseursTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "telephone", "telephone", Genre::Texte, true, nullptr, nullptr, false, 1 },
};
}

// The span points into the static array and owns nothing; it stays valid for the rest of the
// program, so callers may keep it.
std::span<const InfoColonne> Fournisseur::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Fournisseur::toJson() const
{
    return enregistrement::json(*this);
}

QString Fournisseur::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Fournisseur &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> FournisseursCompanion::colonnes()
{
    return descriptions;
}

// telephone is the one Valeur argument because it is the one nullable column, and none of the
// three has a default.
FournisseursCompanion FournisseursCompanion::insert(QString id, QString nom, Valeur<std::optional<QString>> telephone)
{
    FournisseursCompanion c;
    c.id = std::move(id);
    c.nom = std::move(nom);
    c.telephone = std::move(telephone);
    return c;
}

ColonnesEcrites FournisseursCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString FournisseursCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

FournisseursTable::FournisseursTable(QString alias)
    : TableDe(QStringLiteral("fournisseurs"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , nom(&descriptions[1], aliasedName())
    , telephone(&descriptions[2], aliasedName())
{
    definirColonnes({ &id, &nom, &telephone });
}

std::unique_ptr<FournisseursTable> FournisseursTable::createAlias(QString alias) const
{
    return std::make_unique<FournisseursTable>(std::move(alias));
}
