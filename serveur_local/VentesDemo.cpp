// Sales, customers and suppliers, and payments: made by pushed operations, corrected and cancelled by requests.
#include "OutilsDemo.h"

using namespace demo;

// Builds sales, applies their effects on stock and customer debt, and publishes the result, along
// with new customers, suppliers and payments. construireVente checks a body and computes every
// amount without moving stock or debt, so a refusal there leaves both as they were. effetsVente
// then applies a sale with sign 1 or takes it back with -1. Creation builds, applies and
// publishes; a correction takes back the old sale before applying the new one; a cancellation
// takes it back, then marks it "annulee". effetsVente ignores a sale that is not "validee", so the
// status must change after the reversal.
EntrepriseDemo::Json EntrepriseDemo::construireVente(
    const std::string &, const Json &p, const Json &base, const std::string &vendeur)
{
    // base holds what the sale keeps whatever the body says (number, agency, rate, date).
    const auto agence = base["agence_id"].get<std::string>();
    if (!trouver("agence", agence))
        throw Refus{ "agence_inconnue", "Agence inconnue." };
    const auto devise = texte(p, "devise");
    if (!DecimalTexte::decimales(devise))
        throw Refus{ "devise_invalide", "Devise inconnue : " + devise };
    const auto client = texteOuNul(p, "client_id");
    if (client && !trouver("client", *client))
        throw Refus{ "client_inconnu", "Client inconnu." };
    const Json &taux = base["taux"];
    const auto &lignes = liste(p, "lignes");
    if (lignes.empty())
        throw Refus{ "donnees_invalides", "Une vente doit avoir au moins une ligne." };
    // The amounts start at 0 and are set once lines and payments have been read. The status comes
    // from base when it has one, otherwise the sale is "validee".
    Json vente = Json{ { "numero", base["numero"] },
        { "agence_id", agence },
        { "client_id", client ? Json(*client) : Json(nullptr) },
        { "devise", devise },
        { "total", 0 },
        { "paye", 0 },
        { "rendu", 0 },
        { "reste_du", 0 },
        { "statut", base.value("statut", "validee") },
        { "vendu_le", base["vendu_le"] },
        { "vendu_par", vendeur },
        { "lignes", Json::array() },
        { "paiements", Json::array() },
        { "taux", taux } };
    std::int64_t total = 0;
    for (const auto &ligne : lignes) {
        const auto article = texte(ligne, "article_id");
        const auto conditionnement = texte(ligne, "conditionnement_id");
        const Json *c = trouver("conditionnement", conditionnement);
        // The packaging must belong to the article sold, because effetsVente takes the stock
        // factor from the packaging alone. The null test on c has to come before its use.
        if (!trouver("article", article) || !c || champ(*c, "article_id") != article)
            throw Refus{ "article_inconnu", "Article ou conditionnement inconnu." };
        const auto q = quantite(ligne, "quantite");
        const auto prix = entier(ligne, "prix_unitaire");
        if (q <= 0 || prix < 0)
            throw Refus{ "donnees_invalides", "Quantité ou prix invalide." };
        // Rounded line by line, so the total is exactly the sum of the amounts stored on the
        // lines.
        const auto montant = DecimalTexte::arrondir(q * prix);
        total += montant;
        // An id sent by the client is kept, so a line can keep its identity through a correction;
        // otherwise a new one is made.
        const auto ligneId =
            ligne.contains("id") && champ(ligne, "id").is_string() ? champ(ligne, "id").get<std::string>() : nouvelId();
        vente["lignes"].push_back(Json{ { "id", ligneId },
            { "article_id", article },
            { "conditionnement_id", conditionnement },
            { "quantite", DecimalTexte::ecrire(q) },
            { "prix_unitaire", prix },
            { "montant", montant } });
    }
    std::int64_t paye = 0;
    for (const auto &paiement : liste(p, "paiements")) {
        const auto montant = entier(paiement, "montant");
        const auto deviseP = texte(paiement, "devise");
        const auto mode = texte(paiement, "mode");
        if (montant < 0)
            throw Refus{ "donnees_invalides", "Montant de paiement invalide." };
        // Each payment is counted in the sale's currency at the sale's own rate, but stored below
        // with the amount and currency it was made in.
        const auto converti = DecimalTexte::convertir(montant, deviseP, devise, taux);
        if (!converti)
            throw Refus{ "devise_invalide", "Le taux ne permet pas de convertir " + deviseP + " en " + devise + "." };
        paye += *converti;
        const auto paiementId =
            paiement.contains("id") && paiement["id"].is_string() ? paiement["id"].get<std::string>() : nouvelId();
        vente["paiements"].push_back(
            Json{ { "id", paiementId }, { "montant", montant }, { "devise", deviseP }, { "mode", mode } });
    }
    // For a total of 1000, paying 700 gives paye 700, rendu 0 and reste_du 300; paying 1200 gives
    // paye 1000, rendu 200 and reste_du 0. What remains due needs a customer to carry it.
    const auto reste = std::max<std::int64_t>(0, total - paye);
    if (reste > 0 && !client)
        throw Refus{ "credit_sans_client", "Une vente à crédit exige un client." };
    vente["total"] = total;
    vente["paye"] = std::min(total, paye);
    vente["rendu"] = std::max<std::int64_t>(0, paye - total);
    vente["reste_du"] = reste;
    (void)versPrincipale(reste, devise, taux); // refuses a sale whose debt cannot be converted
    return vente;
}

void EntrepriseDemo::effetsVente(const Json &vente, int signe)
{
    if (champ(vente, "statut") != "validee")
        return;
    const auto agence = champ(vente, "agence_id").get<std::string>();
    const auto date = champ(vente, "vendu_le").get<std::string>();
    for (const auto &ligne : champ(vente, "lignes")) {
        const auto article = champ(ligne, "article_id").get<std::string>();
        if (!stockable(article))
            continue;
        // Stock moves by quantity times the packaging's factor: 2 packs with a factor of 12 take
        // out 24, and the reversal puts 24 back. Both movements carry the sale's date.
        const auto q = DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
            * facteur(champ(ligne, "conditionnement_id").get<std::string>());
        bougerStock(agence, article, -signe * q, signe > 0 ? "vente" : "annulation_vente", date);
    }
    // Only an unpaid part touches the customer's account. It is converted at the rate stored in
    // the sale, so taking the sale back uses the same rate as applying it.
    if (champ(vente, "client_id").is_string() && champ(vente, "reste_du").get<std::int64_t>() > 0)
        changerDette(champ(vente, "client_id").get<std::string>(),
            signe
                * versPrincipale(
                    champ(vente, "reste_du").get<std::int64_t>(), champ(vente, "devise"), champ(vente, "taux")));
}

void EntrepriseDemo::venteCreer(const Json &p, const Utilisateur &u)
{
    const auto id = texte(p, "id");
    if (trouver("vente", id))
        throw Refus{ "doublon", "Cette vente existe déjà." };
    // The rate is fixed here and stored with the sale; later corrections reuse it.
    const Json base{ { "numero", texte(p, "numero") },
        { "agence_id", texte(p, "agence_id") },
        { "taux", tauxOperation(p) },
        { "vendu_le", date(p, "vendu_le") } };
    // Must come before the effects: any refusal of the body is thrown here, while stock and debt
    // are still untouched.
    const Json vente = construireVente(id, p, base, u.id);
    effetsVente(vente, 1);
    publier("vente", id, vente);
}

void EntrepriseDemo::tiersCreer(const std::string &entite, const Json &p)
{
    const auto id = texte(p, "id");
    const auto nom = texte(p, "nom");
    const auto telephone = texteOuNul(p, "telephone");
    // Ids are looked up within one entity, so a customer and a supplier may share one.
    if (trouver(entite, id))
        throw Refus{ "doublon", "Cet enregistrement existe déjà." };
    Json donnees{ { "nom", nom }, { "telephone", telephone ? Json(*telephone) : Json(nullptr) } };
    // Only customers carry a balance; sales on credit raise it and payments lower it.
    if (entite == "client")
        donnees["solde_du"] = 0;
    publier(entite, id, std::move(donnees));
}

void EntrepriseDemo::reglementCreer(const Json &p)
{
    const auto id = texte(p, "id");
    const auto client = texte(p, "client_id");
    const auto montant = entier(p, "montant");
    const auto devise = texte(p, "devise");
    texte(p, "mode");
    const auto taux = tauxOperation(p);
    const auto le = date(p, "regle_le");
    if (!trouver("client", client))
        throw Refus{ "client_inconnu", "Client inconnu." };
    if (montant <= 0)
        throw Refus{ "donnees_invalides", "Le montant doit être positif." };
    if (trouver("reglement_client", id))
        throw Refus{ "doublon", "Ce règlement existe déjà." };
    // Converted before anything changes, so a currency that cannot be converted leaves the debt
    // and the journal alone. The sign is negative because a payment lowers what is owed.
    const auto principal = versPrincipale(montant, devise, taux);
    changerDette(client, -principal);
    publier("reglement_client",
        id,
        Json{ { "client_id", client }, { "montant", montant }, { "devise", devise }, { "regle_le", le } });
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierVente(const std::string &id, const Json &corps, const Utilisateur &u)
{
    const Json *ancienne = trouver("vente", id);
    if (!ancienne)
        throw erreur(404, "Vente introuvable.");
    const auto d = droits(u);
    // The seller may correct their own sale; anyone else needs the "annuler_vente" right.
    if (champ(*ancienne, "vendu_par") != u.id && std::find(d.begin(), d.end(), "annuler_vente") == d.end())
        throw erreur(403, "Action non autorisée.");
    if (champ(*ancienne, "statut") != "validee")
        throw erreur(422, "Cette vente est annulée.");
    Json avant = *ancienne;
    // The old sale serves as base, so number, agency, rate, date and status survive whatever the
    // body says. The seller is kept too, even when someone else makes the correction.
    Json nouvelle = construireVente(
        id, corps, avant, avant["vendu_par"].is_string() ? avant["vendu_par"].get<std::string>() : u.id);
    // Reached only once the new version has been accepted. Going from 5 units to 3 puts 5 back and
    // takes 3 out, a net return of 2.
    effetsVente(avant, -1);
    effetsVente(nouvelle, 1);
    publier("vente", id, nouvelle);
    // Added after publication, for the answer alone; publier receives the id separately.
    nouvelle["id"] = id;
    return json(nouvelle);
}

EntrepriseDemo::Reponse EntrepriseDemo::annulerVente(const std::string &id, const Utilisateur &u)
{
    const Json *ancienne = trouver("vente", id);
    if (!ancienne)
        throw erreur(404, "Vente introuvable.");
    const auto d = droits(u);
    if (champ(*ancienne, "vendu_par") != u.id && std::find(d.begin(), d.end(), "annuler_vente") == d.end())
        throw erreur(403, "Action non autorisée.");
    // Stops a second cancellation from returning the goods and lowering the debt twice.
    if (champ(*ancienne, "statut") != "validee")
        throw erreur(422, "Cette vente est déjà annulée.");
    Json vente = *ancienne;
    // Done while the status is still "validee"; after the next line effetsVente would return at
    // once and nothing would be given back.
    effetsVente(vente, -1);
    vente["statut"] = "annulee";
    publier("vente", id, vente);
    return json(Json{ { "id", id }, { "statut", "annulee" } });
}
