#include "donnees/requetes/EditionVente.h"

#include <algorithm>

#include "domaine/Statuts.h"
#include "donnees/requetes/RequetesVentes.h"

std::variant<EditionVente, RefusEdition> preparerEdition(
    const Vente &vente, const DonneesCorrection &donnees, const Taux &taux, const QString &nomClientAbsent)
{
    auto panier = std::make_shared<Panier>(vente.devise, taux);
    for (const VenteLigne &ligne : donnees.lignes) {
        const auto article = donnees.articles.constFind(ligne.articleId);
        const auto conditionnement = donnees.conditionnements.constFind(ligne.conditionnementId);
        const std::optional<Decimal> quantite = Decimal::lire(ligne.quantite);
        if (article == donnees.articles.cend() || conditionnement == donnees.conditionnements.cend() || !quantite)
            return RefusEdition::ligneAbsente;
        const std::int64_t prix = std::max<std::int64_t>(ligne.prixUnitaire, 0);
        // A line of a packaging already in the cart adds to that line, which must then keep one price.
        const qsizetype existante = panier->indexConditionnement(conditionnement->id);
        if (existante >= 0 && panier->lignes().at(existante).prixUnitaire != prix)
            return RefusEdition::prixDifferents;
        panier->ajouter(ArticleVente{ .articleId = article->id,
                            .photo = std::nullopt,
                            .conditionnementId = conditionnement->id,
                            .nom = article->nom,
                            .conditionnement = conditionnement->nom,
                            .prixVente = conditionnement->prixVente,
                            .devisePrix = conditionnement->devisePrix,
                            .facteur = conditionnement->facteur,
                            .stockable = article->nature != u"service" },
            *quantite);
        // Typed by hand, the stored price survives a change of the cart's rate.
        panier->changerPrix(existante >= 0 ? existante : panier->lignes().size() - 1, prix);
    }
    for (const VentePaiement &paiement : donnees.paiements)
        panier->ajouterPaiement(paiement.montant, paiement.devise, paiement.mode);

    EditionVente edition;
    edition.panier = panier;
    const std::int64_t resteVente = std::max<std::int64_t>(vente.resteDu, 0);
    if (resteVente == 0)
        edition.reglement = typeReglement::comptant;
    else if (panier->paiements().isEmpty())
        edition.reglement = typeReglement::credit;
    else
        edition.reglement = typeReglement::avance;
    // The sale's own balance was reckoned at its rate; whatever today's rate adds to it was never owed.
    edition.resteDeConversion = std::max<std::int64_t>(panier->resteDu() - resteVente, 0);
    if (donnees.client)
        edition.client = donnees.client;
    else if (vente.clientId)
        edition.client = Client{ *vente.clientId, nomClientAbsent, std::nullopt, 0 };
    return edition;
}

nlohmann::ordered_json corpsCorrection(const Panier &panier, const std::optional<QString> &clientId)
{
    // Lines and payments are written as for a new sale; the rest of that payload is the server's to keep.
    nlohmann::ordered_json vente = panier.versPayloadVente(QString(), clientId, QString(), QDateTime());
    nlohmann::ordered_json corps = nlohmann::ordered_json::object();
    corps["devise"] = std::move(vente["devise"]);
    corps["client_id"] = std::move(vente["client_id"]);
    corps["lignes"] = std::move(vente["lignes"]);
    corps["paiements"] = std::move(vente["paiements"]);
    return corps;
}
