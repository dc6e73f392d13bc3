/*
 * Keeps a list of cart lines and a list of payments, and derives every total from them on demand.
 * Totals are never stored: total() sums the lines, recu() converts the payments at the current
 * rate, and paye, resteDu and rendu compare those two. Changing a line, a payment or the rate
 * therefore shows in the next read without any refresh. Methods that need a conversion do it
 * before they touch the lists, which is what keeps the cart unchanged when the rate cannot
 * convert. versPayloadVente finally writes the lists out as JSON.
 */
#include "domaine/Panier.h"

#include <QUuid>
#include <algorithm>
#include <utility>

#include "domaine/Convertisseur.h"
#include "domaine/Format.h"
#include "domaine/MontantLigne.h"
#include "domaine/Saturation.h"
#include "domaine/Statuts.h"

#include <nlohmann/json.hpp>

Panier::Panier(QString devise, Taux taux)
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_devise(std::move(devise))
    , m_taux(std::move(taux))
{
}

// The rate is a parameter, not m_taux, so that changerTaux can price lines with a new rate before
// adopting it.
std::int64_t Panier::prixCatalogue(const ArticleVente &article, const Taux &taux) const
{
    // An article without a price enters at 0 and needs no conversion, so it cannot fail here.
    if (!article.prixVente) {
        return 0;
    }
    // A price without a currency of its own is taken as already in the cart currency.
    return Convertisseur::convertir(*article.prixVente, article.devisePrix.value_or(m_devise), m_devise, taux);
}

// The first match is the only one: ajouter and changerConditionnement both merge, so a packaging
// holds one line at most.
qsizetype Panier::indexConditionnement(const QString &conditionnementId) const
{
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
        if (m_lignes[i].article.conditionnementId == conditionnementId) {
            return i;
        }
    }
    return -1;
}

void Panier::ajouter(const ArticleVente &article, const Decimal &quantite)
{
    const qsizetype existante = indexConditionnement(article.conditionnementId);
    if (existante >= 0) {
        // Only the quantity changes: 2 in the cart plus 1 added gives 3, and the line keeps its
        // unit price, even one typed by hand.
        m_lignes[existante].quantite += quantite;
        return;
    }
    // Priced before the append, so a conversion that throws adds no line.
    const std::int64_t prix = prixCatalogue(article, m_taux);
    m_lignes.append(LignePanier{ article, quantite, prix, false });
}

void Panier::changerQuantite(qsizetype index, const Decimal &quantite)
{
    if (index < 0 || index >= m_lignes.size()) {
        return;
    }
    if (quantite.signe() <= 0) {
        m_lignes.removeAt(index);
        return;
    }
    m_lignes[index].quantite = quantite;
}

void Panier::changerPrix(qsizetype index, std::int64_t prix)
{
    if (index < 0 || index >= m_lignes.size()) {
        return;
    }
    m_lignes[index].prixUnitaire = std::max<std::int64_t>(prix, 0);
    // The mark is what makes changerTaux skip this line; it is set even when the price typed
    // equals the old one.
    m_lignes[index].prixModifie = true;
}

void Panier::changerConditionnement(qsizetype index, const ArticleVente &article)
{
    if (index < 0 || index >= m_lignes.size()
        || m_lignes[index].article.conditionnementId == article.conditionnementId) {
        return;
    }
    // Copied out because the line that holds it is removed below.
    const Decimal quantite = m_lignes[index].quantite;
    const bool fusion = indexConditionnement(article.conditionnementId) >= 0;
    // The new price is computed before the old line goes, so a failing conversion changes nothing.
    const std::int64_t prix = fusion ? 0 : prixCatalogue(article, m_taux);
    m_lignes.removeAt(index);
    if (fusion) {
        m_lignes[indexConditionnement(article.conditionnementId)].quantite += quantite;
    } else {
        // Goes back to the same position at the catalogue price; a price typed for the former
        // packaging is not carried over.
        m_lignes.insert(index, LignePanier{ article, quantite, prix, false });
    }
}

void Panier::changerTaux(const Taux &taux)
{
    // Every new price first: a line that cannot be repriced leaves rate and prices untouched.
    QList<std::int64_t> prix;
    prix.reserve(m_lignes.size());
    for (const LignePanier &ligne : std::as_const(m_lignes)) {
        // Hand prices are copied as they are, so the list stays parallel to m_lignes and the
        // second loop can assign by index.
        prix.append(ligne.prixModifie ? ligne.prixUnitaire : prixCatalogue(ligne.article, taux));
    }
    m_taux = taux;
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
        m_lignes[i].prixUnitaire = prix[i];
    }
}

void Panier::retirer(qsizetype index)
{
    if (index >= 0 && index < m_lignes.size()) {
        m_lignes.removeAt(index);
    }
}

void Panier::ajouterPaiement(std::int64_t montant, const QString &devise, const QString &mode)
{
    if (montant > 0) {
        m_paiements.append(Paiement{ montant, devise, mode });
    }
}

void Panier::retirerPaiement(qsizetype index)
{
    if (index >= 0 && index < m_paiements.size()) {
        m_paiements.removeAt(index);
    }
}

void Panier::payerLeReste(const QString &devise, const QString &mode)
{
    // resteDu is already net of the payments present, so this completes them rather than replacing
    // them.
    const std::int64_t reste = resteDu();
    if (reste <= 0) {
        return;
    }
    // Rounding in the conversion can leave this short. If the balance is 1000 and the amount
    // converts back to 999, the loop adds one minor unit and checks again.
    std::int64_t montant = Convertisseur::convertir(reste, m_devise, devise, m_taux);
    // From the converted amount up: a sane rate gets there in a few steps; the bound only keeps a broken one from
    // spinning.
    for (int pas = 0; pas < 100000 && Convertisseur::convertir(montant, devise, m_devise, m_taux) < reste; ++pas) {
        ++montant;
    }
    ajouterPaiement(montant, devise, mode);
}

Encaissement Panier::regler(
    const QString &reglement, bool avecClient, std::int64_t resteDeConversion, const QList<Paiement> &paiementsDeDepart)
{
    // Cleared before the balance is read, so a credit sale owes its whole total. The payments stay
    // removed even when ClientRequis is returned.
    if (reglement == typeReglement::credit) {
        m_paiements.clear();
    }
    std::int64_t reste = resteDu();
    if (reglement != typeReglement::comptant && reste > 0 && !avecClient) {
        return Encaissement::ClientRequis;
    }
    // The size test must come first: std::equal reads as many payments from the cart as
    // paiementsDeDepart holds. An empty starting list matches any cart.
    if (reglement == typeReglement::comptant && resteDeConversion > 0 && m_paiements.size() >= paiementsDeDepart.size()
        && std::equal(paiementsDeDepart.begin(), paiementsDeDepart.end(), m_paiements.begin())) {
        // With a balance of 500 and a resteDeConversion of 3, the cash payment is 497 and 3 stays
        // due; a larger resteDeConversion brings the payment to 0, not below.
        reste = std::max<std::int64_t>(0, reste - resteDeConversion);
    }
    if (reglement == typeReglement::comptant && reste > 0) {
        ajouterPaiement(reste, m_devise, modePaiement::especes);
    }
    return Encaissement::Pret;
}

void Panier::vider()
{
    m_lignes.clear();
    m_paiements.clear();
}

bool Panier::estVide() const
{
    return m_lignes.isEmpty();
}

std::int64_t Panier::montantLigne(qsizetype index) const
{
    const LignePanier &ligne = m_lignes.at(index);
    // The leading :: selects the free function; without it the name would resolve to this
    // one-argument member and not compile.
    return ::montantLigne(ligne.quantite, ligne.prixUnitaire);
}

std::int64_t Panier::total() const
{
    std::int64_t somme = 0;
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
        // Each line is rounded before it is added: two lines of 0.5 at price 1 count 1 each, so
        // the total is 2, not 1.
        somme = sommeSaturee(somme, montantLigne(i));
    }
    return somme;
}

std::int64_t Panier::recu() const
{
    std::int64_t somme = 0;
    for (const Paiement &paiement : m_paiements) {
        // Conversion uses the cart's present rate, so changerTaux also changes what earlier
        // payments are worth.
        somme = sommeSaturee(somme, Convertisseur::convertir(paiement.montant, paiement.devise, m_devise, m_taux));
    }
    return somme;
}

std::int64_t Panier::paye() const
{
    // Change handed back is not counted as paid: for a total of 1000 and 1200 received, paye is
    // 1000, rendu 200 and resteDu 0.
    return std::min(recu(), total());
}

std::int64_t Panier::resteDu() const
{
    const std::int64_t r = recu();
    const std::int64_t t = total();
    return r < t ? differenceSaturee(t, r) : 0;
}

std::int64_t Panier::rendu() const
{
    const std::int64_t r = recu();
    const std::int64_t t = total();
    return r > t ? differenceSaturee(r, t) : 0;
}

std::int64_t Panier::equivalent(const QString &devise) const
{
    return Convertisseur::convertir(total(), m_devise, devise, m_taux);
}

// Reads the cart without settling it, so regler has to run first for its cash payment to appear
// among the payments.
nlohmann::ordered_json Panier::versPayloadVente(
    const QString &agence, const std::optional<QString> &client, const QString &numero, const QDateTime &venduLe) const
{
    nlohmann::ordered_json lignes = nlohmann::ordered_json::array();
    for (const LignePanier &ligne : m_lignes) {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["article_id"] = ligne.article.articleId.toStdString();
        json["conditionnement_id"] = ligne.article.conditionnementId.toStdString();
        // The quantity travels as decimal text, while prices and amounts are integers in minor
        // units.
        json["quantite"] = ligne.quantite.texte().toStdString();
        json["prix_unitaire"] = ligne.prixUnitaire;
        lignes.push_back(std::move(json));
    }
    nlohmann::ordered_json paiements = nlohmann::ordered_json::array();
    for (const Paiement &paiement : m_paiements) {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["montant"] = paiement.montant;
        json["devise"] = paiement.devise.toStdString();
        json["mode"] = paiement.mode.toStdString();
        paiements.push_back(std::move(json));
    }
    nlohmann::ordered_json corps = nlohmann::ordered_json::object();
    corps["id"] = m_id.toStdString();
    corps["numero"] = numero.toStdString();
    corps["agence_id"] = agence.toStdString();
    // A sale without a customer keeps the key with an explicit null.
    corps["client_id"] = client ? nlohmann::ordered_json(client->toStdString()) : nlohmann::ordered_json(nullptr);
    corps["devise"] = m_devise.toStdString();
    corps["taux"] = m_taux.versJson();
    corps["vendu_le"] = Format::dateIso(venduLe).toStdString();
    corps["lignes"] = std::move(lignes);
    corps["paiements"] = std::move(paiements);
    return corps;
}
