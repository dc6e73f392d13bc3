/*
 * Gives client settlements their column descriptions, row helpers, insert companion and table
 * object. The same static array serves all of them: the two colonnes() functions expose it as a
 * span, and the constructor picks entries out of it by position. Conversions go through the
 * enregistrement templates, so a new column is described here rather than coded into each
 * conversion.
 */
#include "ReglementsClientsTable.h"

namespace
{
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "client_id", "clientId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "montant", "montant", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "devise", "devise", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "regle_le", "regleLe", Genre::DateHeure, false, nullptr, nullptr, false, 1 },
    { "etat", "etat", Genre::Texte, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> ReglementsClient::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json ReglementsClient::toJson() const
{
    return enregistrement::json(*this);
}

QString ReglementsClient::toString() const
{
    return enregistrement::texte(*this);
}

// Being a free function beside the type, it is found by QHash through argument lookup. The seed is
// passed on so that the table's own seed takes part in the result. Rows that compare equal have to
// hash equal.
size_t qHash(const ReglementsClient &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> ReglementsClientsCompanion::colonnes()
{
    return descriptions;
}

// Every column is a plain argument because none is nullable or has a default. id and clientId are
// both QString, as are devise and etat, so the compiler cannot catch two swapped ones.
ReglementsClientsCompanion ReglementsClientsCompanion::insert(
    QString id, QString clientId, qint64 montant, QString devise, QDateTime regleLe, QString etat)
{
    ReglementsClientsCompanion c;
    c.id = std::move(id);
    c.clientId = std::move(clientId);
    c.montant = std::move(montant);
    c.devise = std::move(devise);
    c.regleLe = std::move(regleLe);
    c.etat = std::move(etat);
    return c;
}

ColonnesEcrites ReglementsClientsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString ReglementsClientsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

ReglementsClientsTable::ReglementsClientsTable(QString alias)
    : TableDe(QStringLiteral("reglements_clients"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , clientId(&descriptions[1], aliasedName())
    , montant(&descriptions[2], aliasedName())
    , devise(&descriptions[3], aliasedName())
    , regleLe(&descriptions[4], aliasedName())
    , etat(&descriptions[5], aliasedName())
{
    definirColonnes({ &id, &clientId, &montant, &devise, &regleLe, &etat });
}

std::unique_ptr<ReglementsClientsTable> ReglementsClientsTable::createAlias(QString alias) const
{
    return std::make_unique<ReglementsClientsTable>(std::move(alias));
}
