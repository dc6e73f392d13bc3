/*
 * Describes the columns of "operations" in one static array, on which the row, companion and table
 * code all rest. Row and companion hand that array out and leave JSON, text, hashing and column
 * writing to the shared enregistrement functions. The table ties each column member to an entry by
 * index, so the array, the constructor's initialisers and the definirColonnes list have to keep
 * one order.
 */
#include "OperationsTable.h"

namespace
{
// Defaults are SQL text: 'en_attente' carries its own quotes because it is a string literal in
// SQL, while 0 has none. Only erreur is nullable, which matches its std::optional type.
const InfoColonne descriptions[] = {
    { "ordre", "ordre", Genre::Entier, false, nullptr, "PRIMARY KEY AUTOINCREMENT", true, 1 },
    { "id", "id", Genre::Texte, false, nullptr, "UNIQUE", false, 1 },
    { "type", "type", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "payload", "payload", Genre::Json, false, nullptr, nullptr, false, 1 },
    { "cree_le", "creeLe", Genre::DateHeure, false, nullptr, nullptr, false, 1 },
    { "statut", "statut", Genre::Texte, false, "'en_attente'", nullptr, false, 1 },
    { "erreur", "erreur", Genre::Json, true, nullptr, nullptr, false, 1 },
    { "essais", "essais", Genre::Entier, false, "0", nullptr, false, 1 },
};
}

std::span<const InfoColonne> Operation::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Operation::toJson() const
{
    return enregistrement::json(*this);
}

QString Operation::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Operation &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> OperationsCompanion::colonnes()
{
    return descriptions;
}

// The four plain arguments are the columns with no default, no null and no generated value. The
// others come as Valeur: ordre is autoincremented, statut and essais have SQL defaults, and erreur
// may be null.
OperationsCompanion OperationsCompanion::insert(QString id,
    QString type,
    QString payload,
    QDateTime creeLe,
    Valeur<qint64> ordre,
    Valeur<QString> statut,
    Valeur<std::optional<QString>> erreur,
    Valeur<qint64> essais)
{
    OperationsCompanion c;
    c.id = std::move(id);
    c.type = std::move(type);
    c.payload = std::move(payload);
    c.creeLe = std::move(creeLe);
    c.ordre = std::move(ordre);
    c.statut = std::move(statut);
    c.erreur = std::move(erreur);
    c.essais = std::move(essais);
    return c;
}

ColonnesEcrites OperationsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString OperationsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The base is initialised before the column members, whatever the order written here, so
// aliasedName() can already be called for each of them.
OperationsTable::OperationsTable(QString alias)
    : TableDe(QStringLiteral("operations"), descriptions, { "ordre" }, std::move(alias))
    , ordre(&descriptions[0], aliasedName())
    , id(&descriptions[1], aliasedName())
    , type(&descriptions[2], aliasedName())
    , payload(&descriptions[3], aliasedName())
    , creeLe(&descriptions[4], aliasedName())
    , statut(&descriptions[5], aliasedName())
    , erreur(&descriptions[6], aliasedName())
    , essais(&descriptions[7], aliasedName())
{
    definirColonnes({ &ordre, &id, &type, &payload, &creeLe, &statut, &erreur, &essais });
}

std::unique_ptr<OperationsTable> OperationsTable::createAlias(QString alias) const
{
    return std::make_unique<OperationsTable>(std::move(alias));
}
