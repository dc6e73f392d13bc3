/*
 * Keeps one static description of the columns of "achats", which the row type Achat, the companion
 * AchatsCompanion and the table object AchatsTable share. A write starts in insert(), which fills
 * a companion, and toColumns() then turns that companion into ColonnesEcrites. JSON, text and
 * hashing pass the whole object to the enregistrement helpers and name no column here, whereas
 * insert() and the constructor list the columns by hand.
 */
#include "AchatsTable.h"

namespace
{
// Fields are positional: SQL name, member name, Genre, nullable, SQL default, constraint, and in
// the last place the number the header calls depuis, 3 for statut and achete_par. The constructor
// picks entries by index, so inserting a row in the middle shifts the indices after it.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "numero", "numero", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "agence_id", "agenceId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "fournisseur_id", "fournisseurId", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "total_principal", "totalPrincipal", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "reste_du_principal", "resteDuPrincipal", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "achete_le", "acheteLe", Genre::DateHeure, false, nullptr, nullptr, false, 1 },
    { "etat", "etat", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "statut", "statut", Genre::Texte, false, "'validee'", nullptr, false, 3 },
    { "achete_par", "achetePar", Genre::Texte, true, nullptr, nullptr, false, 3 },
};
}

std::span<const InfoColonne> Achat::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Achat::toJson() const
{
    return enregistrement::json(*this);
}

QString Achat::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Achat &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> AchatsCompanion::colonnes()
{
    return descriptions;
}

// Columns that are neither nullable nor defaulted come first as plain arguments; the others come
// as Valeur. statut is Valeur<QString> without an optional because it has a default but cannot be
// null.
AchatsCompanion AchatsCompanion::insert(QString id,
    QString agenceId,
    qint64 totalPrincipal,
    qint64 resteDuPrincipal,
    QDateTime acheteLe,
    QString etat,
    Valeur<std::optional<QString>> numero,
    Valeur<std::optional<QString>> fournisseurId,
    Valeur<QString> statut,
    Valeur<std::optional<QString>> achetePar)
{
    AchatsCompanion c;
    c.id = std::move(id);
    c.agenceId = std::move(agenceId);
    c.totalPrincipal = std::move(totalPrincipal);
    c.resteDuPrincipal = std::move(resteDuPrincipal);
    c.acheteLe = std::move(acheteLe);
    c.etat = std::move(etat);
    c.numero = std::move(numero);
    c.fournisseurId = std::move(fournisseurId);
    c.statut = std::move(statut);
    c.achetePar = std::move(achetePar);
    return c;
}

ColonnesEcrites AchatsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString AchatsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// The base is built before the members, so aliasedName() can already be called in the column
// initialisers.
AchatsTable::AchatsTable(QString alias)
    : TableDe(QStringLiteral("achats"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , numero(&descriptions[1], aliasedName())
    , agenceId(&descriptions[2], aliasedName())
    , fournisseurId(&descriptions[3], aliasedName())
    , totalPrincipal(&descriptions[4], aliasedName())
    , resteDuPrincipal(&descriptions[5], aliasedName())
    , acheteLe(&descriptions[6], aliasedName())
    , etat(&descriptions[7], aliasedName())
    , statut(&descriptions[8], aliasedName())
    , achetePar(&descriptions[9], aliasedName())
{
    definirColonnes({ &id,
        &numero,
        &agenceId,
        &fournisseurId,
        &totalPrincipal,
        &resteDuPrincipal,
        &acheteLe,
        &etat,
        &statut,
        &achetePar });
}

std::unique_ptr<AchatsTable> AchatsTable::createAlias(QString alias) const
{
    return std::make_unique<AchatsTable>(std::move(alias));
}
