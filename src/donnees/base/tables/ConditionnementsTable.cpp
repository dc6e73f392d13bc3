/*
 * Gathers the column descriptions of "conditionnements" in one array, used by the row
 * Conditionnement, its companion and the table object. The companion carries values from insert()
 * to toColumns(), and the table object offers the columns under its name or alias. Adding a column
 * touches the array, insert() and both lists in the constructor.
 */
#include "ConditionnementsTable.h"

namespace
{
// facteur is Decimal and prix_vente is Entier, so the first travels as text and the second as
// qint64. prix_vente and devise_prix are nullable independently: no constraint here ties one to
// the other. est_unite_base defaults to 0, and its CHECK admits 0 or 1.
const InfoColonne descriptions[] = {
    { "id", "id", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "article_id", "articleId", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "nom", "nom", Genre::Texte, false, nullptr, nullptr, false, 1 },
    { "facteur", "facteur", Genre::Decimal, false, nullptr, nullptr, false, 1 },
    { "prix_vente", "prixVente", Genre::Entier, true, nullptr, nullptr, false, 1 },
    { "devise_prix", "devisePrix", Genre::Texte, true, nullptr, nullptr, false, 1 },
    { "est_unite_base", "estUniteBase", Genre::Booleen, false, "0", "CHECK (\"est_unite_base\" IN (0, 1))", false, 1 },
};
}

std::span<const InfoColonne> Conditionnement::colonnes()
{
    return descriptions;
}

nlohmann::ordered_json Conditionnement::toJson() const
{
    return enregistrement::json(*this);
}

QString Conditionnement::toString() const
{
    return enregistrement::texte(*this);
}

size_t qHash(const Conditionnement &r, size_t graine)
{
    return enregistrement::hachage(r, graine);
}

std::span<const InfoColonne> ConditionnementsCompanion::colonnes()
{
    return descriptions;
}

// The first four arguments are mandatory. A Valeur<std::optional<qint64>> can hold a null price,
// which stays distinct from a price of 0.
ConditionnementsCompanion ConditionnementsCompanion::insert(QString id,
    QString articleId,
    QString nom,
    QString facteur,
    Valeur<std::optional<qint64>> prixVente,
    Valeur<std::optional<QString>> devisePrix,
    Valeur<bool> estUniteBase)
{
    ConditionnementsCompanion c;
    c.id = std::move(id);
    c.articleId = std::move(articleId);
    c.nom = std::move(nom);
    c.facteur = std::move(facteur);
    c.prixVente = std::move(prixVente);
    c.devisePrix = std::move(devisePrix);
    c.estUniteBase = std::move(estUniteBase);
    return c;
}

ColonnesEcrites ConditionnementsCompanion::toColumns() const
{
    return enregistrement::colonnes(*this);
}

QString ConditionnementsCompanion::toString() const
{
    return enregistrement::texteCompagnon(*this);
}

ConditionnementsTable::ConditionnementsTable(QString alias)
    : TableDe(QStringLiteral("conditionnements"), descriptions, { "id" }, std::move(alias))
    , id(&descriptions[0], aliasedName())
    , articleId(&descriptions[1], aliasedName())
    , nom(&descriptions[2], aliasedName())
    , facteur(&descriptions[3], aliasedName())
    , prixVente(&descriptions[4], aliasedName())
    , devisePrix(&descriptions[5], aliasedName())
    , estUniteBase(&descriptions[6], aliasedName())
{
    // The list holds the addresses of this object's own members, so it can be made only in the
    // body, once they are constructed, and in the same order as descriptions.
    definirColonnes({ &id, &articleId, &nom, &facteur, &prixVente, &devisePrix, &estUniteBase });
}

std::unique_ptr<ConditionnementsTable> ConditionnementsTable::createAlias(QString alias) const
{
    return std::make_unique<ConditionnementsTable>(std::move(alias));
}
