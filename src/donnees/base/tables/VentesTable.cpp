/*
 * Describes sales and supplies their row helpers, insert companion and table object. One static
 * array holds the column data; both colonnes() functions return a view of it without copying, and
 * the constructor binds thirteen column members to its entries by index. A column added in the
 * middle shifts each later index, so the array, the initialisers and the registration list change
 * together.
 */
#include "VentesTable.h"

namespace
{
// client_id and vendu_par are the nullable columns, held as std::optional in the row. statut
// defaults to the SQL literal 'validee'. The last number is 1 for the other columns and 3 for
// vendu_par, the same value its row description gives as depuis.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "numero", "numero", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "agence_id", "agenceId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "client_id", "clientId", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "devise", "devise", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "total", "total", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "paye", "paye", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "rendu", "rendu", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "reste_du", "resteDu", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "statut", "statut", Genre::Texte, false, "'validee'", nullptr, false, 1 },
    { "vendu_le", "venduLe", Genre::DateHeure, false, nullptr, nullptr, false, 1 },
    { "etat", "etat", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "vendu_par", "venduPar", Genre::Texte, true, nullptr, nullptr, false, 3 },
};
}

std::span<const InfoColonne> Vente::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Vente::toJson() const
{
    return enregistrement::json(*this);
}

QString Vente::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Vente &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> VentesCompanion::colonnes()
{
    return descriptions;
}

// The argument order is not the column order: required values come first, then clientId, statut
// and venduPar as Valeur. clientId, for example, is the fourth column but the eleventh argument.
// For the two nullable columns, Valeur wraps an optional, which keeps the column's null apart from
// the state of the Valeur itself.
VentesCompanion VentesCompanion::insert(QString id,
    QString numero,
    QString agenceId,
    QString devise,
    qint64 total,
    qint64 paye,
    qint64 rendu,
    qint64 resteDu,
    QDateTime venduLe,
    QString etat,
    Valeur<std::optional<QString>> clientId,
    Valeur<QString> statut,
    Valeur<std::optional<QString>> venduPar)
{
    // Assigned by name, so the difference between argument order and column order does not matter
    // here.
    VentesCompanion c;
    c.id = std::move(id);
    c.numero = std::move(numero);
    c.agenceId = std::move(agenceId);
    c.devise = std::move(devise);
    c.total = std::move(total);
    c.paye = std::move(paye);
    c.rendu = std::move(rendu);
    c.resteDu = std::move(resteDu);
    c.venduLe = std::move(venduLe);
    c.etat = std::move(etat);
    c.clientId = std::move(clientId);
    c.statut = std::move(statut);
    c.venduPar = std::move(venduPar);
    return c;
}

ColonnesEcrites VentesCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString VentesCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// Each index has to match its member: statut takes entry 9 and venduLe entry 10, and swapping them
// would still compile, since both are plain pointers to InfoColonne.
VentesTable::VentesTable(QString alias)
    : TableDe(QStringLiteral("ventes"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , numero(&descriptions[1], aliasedName())
    , agenceId(&descriptions[2], aliasedName())
    , clientId(&descriptions[3], aliasedName())
    , devise(&descriptions[4], aliasedName())
    , total(&descriptions[5], aliasedName())
    , paye(&descriptions[6], aliasedName())
    , rendu(&descriptions[7], aliasedName())
    , resteDu(&descriptions[8], aliasedName())
    , statut(&descriptions[9], aliasedName())
    , venduLe(&descriptions[10], aliasedName())
    , etat(&descriptions[11], aliasedName())
    , venduPar(&descriptions[12], aliasedName())
{
    definirColonnes({ &id,
        &numero,
        &agenceId,
        &clientId,
        &devise,
        &total,
        &paye,
        &rendu,
        &resteDu,
        &statut,
        &venduLe,
        &etat,
        &venduPar });
}

std::unique_ptr<VentesTable> VentesTable::createAlias(QString alias) const
{
    return std::make_unique<VentesTable>(std::move(alias));
}
