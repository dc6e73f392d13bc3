/*
 * Describes the payments of a sale and supplies their row, companion and table code from one
 * static column array. The companion is filled by insert() and read back by toColumns(), while the
 * table object exposes the same columns under its alias.
 */
#include "VentePaiementsTable.h"

namespace
{
// vente_id carries no uniqueness constraint and the key is id alone, so one sale can have several
// payments, each with its own currency and mode.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "vente_id", "venteId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "montant", "montant", Genre::Entier, false, nullptr, nullptr, false, 1 },
    { "devise", "devise", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "mode", "mode", Genre::Texte, false, nullptr, nullptr, false, 1 },
};
}

std::span<const InfoColonne> VentePaiement::colonnes()
{
    return descriptions;
}

// ordered_json keeps keys in the order they are inserted, where plain json would sort them by
// name.
nlohmann::ordered_json VentePaiement::toJson() const
{
    return enregistrement::json(*this);
}

QString VentePaiement::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const VentePaiement &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> VentePaiementsCompanion::colonnes()
{
    return descriptions;
}

// Three neighbouring kinds of text, devise, mode and the ids, share the QString type, so argument
// order matters at each call.
VentePaiementsCompanion VentePaiementsCompanion::insert(
    QString id, QString venteId, qint64 montant, QString devise, QString mode)
{
    VentePaiementsCompanion c;
    c.id = std::move(id);
    c.venteId = std::move(venteId);
    c.montant = std::move(montant);
    c.devise = std::move(devise);
    c.mode = std::move(mode);
    return c;
}

ColonnesEcrites VentePaiementsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString VentePaiementsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

VentePaiementsTable::VentePaiementsTable(QString alias)
    : TableDe(QStringLiteral("vente_paiements"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , venteId(&descriptions[1], aliasedName())
    , montant(&descriptions[2], aliasedName())
    , devise(&descriptions[3], aliasedName())
    , mode(&descriptions[4], aliasedName())
{
    definirColonnes({ &id, &venteId, &montant, &devise, &mode });
}

std::unique_ptr<VentePaiementsTable> VentePaiementsTable::createAlias(QString alias) const
{
    return std::make_unique<VentePaiementsTable>(std::move(alias));
}
