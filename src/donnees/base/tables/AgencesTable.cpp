/*
 * Describes the two columns of "agences" once and serves that array to the row, its companion and
 * the table object. insert() builds a companion, toColumns() prepares it for writing, and the
 * enregistrement helpers do the conversions.
 */
#include "AgencesTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> Agence::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Agence::toJson() const
{
    return enregistrement::json(*this);
}

QString Agence::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Agence &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> AgencesCompanion::colonnes()
{
    return descriptions;
}

// Neither column is nullable or has a default, so both are plain arguments and there is no Valeur
// parameter.
AgencesCompanion AgencesCompanion::insert(QString id, QString nom)
{
    AgencesCompanion c;
    c.id = std::move(id);
    c.nom = std::move(nom);
    return c;
}

ColonnesEcrites AgencesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString AgencesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// Indices 0 and 1 must follow the order of the descriptions array.
AgencesTable::AgencesTable(QString alias)
    : TableDe(QStringLiteral("agences"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , nom(&descriptions[1], aliasedName())
{
    definirColonnes({ &id, &nom });
}

std::unique_ptr<AgencesTable> AgencesTable::createAlias(QString alias) const
{
    return std::make_unique<AgencesTable>(std::move(alias));
}
