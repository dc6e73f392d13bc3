/*
 * Describes the columns of "lots" in one array, which backs the row Lot, the companion
 * LotsCompanion and the table object LotsTable. A new or changed row is gathered in a companion
 * and converted by toColumns(), while rows that are read can be turned into JSON, text or a hash
 * by the enregistrement helpers. The constructor repeats the array order twice, once as indices
 * and once as the list given to definirColonnes(), so these three must change together.
 */
#include "LotsTable.h"

namespace
{
// cout_prevu and cout_total are Entier, but cout_unitaire is Decimal and so is held as text.
// quantite_obtenue, cout_total and cout_unitaire are nullable, so a row can exist before they have
// values; cout_prevu instead falls back to 0. The default of details is a quoted SQL literal for
// an empty JSON object.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "numero", "numero", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "agence_id", "agenceId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "produit_id", "produitId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "conditionnement_id", "conditionnementId", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "statut", "statut", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "quantite_visee", "quantiteVisee", Genre::Decimal, false, nullptr, nullptr, false, 1 },
    { "quantite_obtenue", "quantiteObtenue", Genre::Decimal, true, nullptr, nullptr, false, 1 },
    { "cout_prevu", "coutPrevu", Genre::Entier, false, "0", nullptr, false, 1 },
    { "cout_total", "coutTotal", Genre::Entier, true, nullptr, nullptr, false, 1 },
    { "cout_unitaire", "coutUnitaire", Genre::Decimal, true, nullptr, nullptr, false, 1 },
    { "cree_le", "creeLe", Genre::DateHeure, false, nullptr, nullptr, false, 1 },
    { "etat", "etat", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "details", "details", Genre::Json, false, "'{}'", nullptr, false, 1 },
};
}

std::span<const InfoColonne> Lot::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Lot::toJson() const
{
    return enregistrement::json(*this);
}

QString Lot::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Lot &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> LotsCompanion::colonnes()
{
    return descriptions;
}

// Seven required values come first, then seven as Valeur. The required texts share the type
// QString, so swapping statut and etat, for example, still compiles. The order also differs from
// the table: numero is at index 1 there but is the eighth argument here.
LotsCompanion LotsCompanion::insert(QString id,
    QString agenceId,
    QString produitId,
    QString statut,
    QString quantiteVisee,
    QDateTime creeLe,
    QString etat,
    Valeur<std::optional<QString>> numero,
    Valeur<std::optional<QString>> conditionnementId,
    Valeur<std::optional<QString>> quantiteObtenue,
    Valeur<qint64> coutPrevu,
    Valeur<std::optional<qint64>> coutTotal,
    Valeur<std::optional<QString>> coutUnitaire,
    Valeur<QString> details)
{
    LotsCompanion c;
    c.id = std::move(id);
    c.agenceId = std::move(agenceId);
    c.produitId = std::move(produitId);
    c.statut = std::move(statut);
    c.quantiteVisee = std::move(quantiteVisee);
    c.creeLe = std::move(creeLe);
    c.etat = std::move(etat);
    c.numero = std::move(numero);
    c.conditionnementId = std::move(conditionnementId);
    c.quantiteObtenue = std::move(quantiteObtenue);
    // Moving an integer is a plain copy; the moves that save work are those of the strings.
    c.coutPrevu = std::move(coutPrevu);
    c.coutTotal = std::move(coutTotal);
    c.coutUnitaire = std::move(coutUnitaire);
    c.details = std::move(details);
    return c;
}

ColonnesEcrites LotsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString LotsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

// Members are bound by index from 0 to 13. A column inserted after numero, for example, would push
// agenceId from 2 to 3 and shift the rest with it.
LotsTable::LotsTable(QString alias)
    : TableDe(QStringLiteral("lots"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , numero(&descriptions[1], aliasedName())
    , agenceId(&descriptions[2], aliasedName())
    , produitId(&descriptions[3], aliasedName())
    , conditionnementId(&descriptions[4], aliasedName())
    , statut(&descriptions[5], aliasedName())
    , quantiteVisee(&descriptions[6], aliasedName())
    , quantiteObtenue(&descriptions[7], aliasedName())
    , coutPrevu(&descriptions[8], aliasedName())
    , coutTotal(&descriptions[9], aliasedName())
    , coutUnitaire(&descriptions[10], aliasedName())
    , creeLe(&descriptions[11], aliasedName())
    , etat(&descriptions[12], aliasedName())
    , details(&descriptions[13], aliasedName())
{
    definirColonnes({ &id,
        &numero,
        &agenceId,
        &produitId,
        &conditionnementId,
        &statut,
        &quantiteVisee,
        &quantiteObtenue,
        &coutPrevu,
        &coutTotal,
        &coutUnitaire,
        &creeLe,
        &etat,
        &details });
}

// The caller owns the new object, and two aliases of "lots" can then be told apart in one query.
std::unique_ptr<LotsTable> LotsTable::createAlias(QString alias) const
{
    return std::make_unique<LotsTable>(std::move(alias));
}
