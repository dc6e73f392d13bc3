// Purchases: made by pushed operations, corrected and cancelled by requests.
#include "OutilsDemo.h"

using namespace demo;

// Checks the references, lines and payments, then returns the finished record without touching
// stock or stored entities. Callers run it before any effect, so a refusal leaves nothing half
// done. The number, branch, rate and date come from base, not from p, which lets a correction keep
// those of the first purchase.
EntrepriseDemo::Json EntrepriseDemo::construireAchat(
    const std::string &, const Json &p, const Json &base, const std::string &acheteur)
{
    const auto agence = base["agence_id"].get<std::string>();
    if (!trouver("agence", agence))
        throw Refus{ "agence_inconnue", "Agence inconnue." };
    const auto fournisseur = texteOuNul(p, "fournisseur_id");
    if (fournisseur && !trouver("fournisseur", *fournisseur))
        throw Refus{ "fournisseur_inconnu", "Fournisseur inconnu." };
    const auto lot = texteOuNul(p, "lot_id");
    if (lot && !trouver("lot", *lot))
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    const Json &taux = base["taux"];
    const auto &lignes = liste(p, "lignes");
    if (lignes.empty())
        throw Refus{ "donnees_invalides", "Un achat doit avoir au moins une ligne." };
    std::int64_t total = 0;
    Json lignesAchat = Json::array();
    for (const auto &ligne : lignes) {
        const auto article = texte(ligne, "article_id");
        const auto conditionnement = texteOuNul(ligne, "conditionnement_id");
        if (!trouver("article", article))
            throw Refus{ "article_inconnu", "Article inconnu." };
        if (conditionnement) {
            const Json *c = trouver("conditionnement", *conditionnement);
            // The packaging must belong to the line's article; otherwise effetsAchat would convert
            // the quantity with the factor of another article.
            if (!c || champ(*c, "article_id") != article)
                throw Refus{ "article_inconnu", "Conditionnement inconnu." };
        }
        const auto q = quantite(ligne, "quantite");
        const auto prix = entier(ligne, "prix_unitaire");
        const auto devise = texte(ligne, "devise");
        // A free article is accepted, a zero quantity is not.
        if (q <= 0 || prix < 0)
            throw Refus{ "donnees_invalides", "Quantité ou prix invalide." };
        // Each line is rounded and converted before it is added, so the total is a sum of rounded
        // lines.
        total += versPrincipale(DecimalTexte::arrondir(q * prix), devise, taux);
        lignesAchat.push_back(Json{ { "article_id", article },
            { "conditionnement_id", conditionnement ? Json(*conditionnement) : Json(nullptr) },
            { "quantite", DecimalTexte::ecrire(q) },
            { "prix_unitaire", prix },
            { "devise", devise } });
    }
    std::int64_t paye = 0;
    Json paiements = Json::array();
    for (const auto &paiement : liste(p, "paiements")) {
        const auto montant = entier(paiement, "montant");
        const auto devise = texte(paiement, "devise");
        const auto mode = texte(paiement, "mode");
        if (montant < 0)
            throw Refus{ "donnees_invalides", "Montant de paiement invalide." };
        // Payments use the same rate as the lines, so both sums are in the main currency and can
        // be subtracted.
        paye += versPrincipale(montant, devise, taux);
        paiements.push_back(Json{ { "montant", montant }, { "devise", devise }, { "mode", mode } });
    }
    // The remaining debt stops at zero: for a total of 1000, paying 400 leaves 600 and paying 1200
    // leaves 0.
    return Json{ { "numero", base["numero"] },
        { "agence_id", agence },
        { "fournisseur_id", fournisseur ? Json(*fournisseur) : Json(nullptr) },
        { "lot_id", lot ? Json(*lot) : Json(nullptr) },
        { "total_principal", total },
        { "reste_du_principal", std::max<std::int64_t>(0, total - paye) },
        { "achete_le", base["achete_le"] },
        { "statut", "validee" },
        { "achete_par", acheteur },
        { "taux", taux },
        { "lignes", lignesAchat },
        { "paiements", paiements } };
}

// Moves the stock of each line, in with signe 1 and out with -1. A purchase that is not "validee"
// moves nothing, so a reversal must come before its status changes.
void EntrepriseDemo::effetsAchat(const Json &achat, int signe)
{
    if (champ(achat, "statut") != "validee")
        return;
    const auto agence = champ(achat, "agence_id").get<std::string>();
    for (const auto &ligne : champ(achat, "lignes")) {
        const std::optional<std::string> conditionnement = champ(ligne, "conditionnement_id").is_string()
            ? std::optional(champ(ligne, "conditionnement_id").get<std::string>())
            : std::nullopt;
        // The quantity is read back from its stored text and multiplied by the packaging's factor;
        // text that cannot be read counts as 0.
        const auto q = DecimalTexte::lire(champ(ligne, "quantite")).value_or(0) * facteur(conditionnement);
        bougerStock(agence,
            champ(ligne, "article_id").get<std::string>(),
            signe * q,
            signe > 0 ? "achat" : "retour_fournisseur",
            champ(achat, "achete_le").get<std::string>());
    }
}

void EntrepriseDemo::achatCreer(const Json &p, const Utilisateur &u)
{
    const auto id = texte(p, "id");
    if (trouver("achat", id))
        throw Refus{ "doublon", "Cet achat existe déjà." };
    char numero[16];
    // The number is prepared here, but the counter moves only once construireAchat has accepted
    // the purchase, so a refusal uses up no number. With the counter at 41, this gives ACH-000042.
    std::snprintf(numero, sizeof numero, "ACH-%06d", m_numeroAchat + 1);
    const Json base{ { "numero", numero },
        { "agence_id", texte(p, "agence_id") },
        { "taux", tauxOperation(p) },
        { "achete_le", date(p, "achete_le") } };
    const Json achat = construireAchat(id, p, base, u.id);
    ++m_numeroAchat;
    effetsAchat(achat, 1);
    publier("achat", id, achat);
    rafraichirLot(achat);
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierAchat(const std::string &id, const Json &corps, const Utilisateur &u)
{
    const Json *ancien = trouver("achat", id);
    if (!ancien)
        throw erreur(404, "Achat introuvable.");
    const auto d = droits(u);
    const bool autre = champ(*ancien, "achete_par") != u.id;
    // Correcting always needs "acheter", and also "corriger_achats" when someone else made the
    // purchase.
    if (std::find(d.begin(), d.end(), "acheter") == d.end()
        || (autre && std::find(d.begin(), d.end(), "corriger_achats") == d.end()))
        throw erreur(403, "Action non autorisée.");
    if (champ(*ancien, "statut") != "validee")
        throw erreur(422, "Cet achat est annulé.");
    // A copy, because the old lines and lot are still needed after publier stores the new version
    // under the same id.
    Json avant = *ancien;
    // The old record serves as base and its buyer is kept, whoever makes the correction.
    Json nouveau = construireAchat(id, corps, avant, avant["achete_par"].get<std::string>());
    // The old effects are undone in full, then the new ones applied: going from 5 to 8 moves -5
    // then +8. This also covers lines whose article or packaging changed.
    effetsAchat(avant, -1);
    effetsAchat(nouveau, 1);
    publier("achat", id, nouveau);
    rafraichirLot(avant);
    // When the purchase moves to another lot, both lots need refreshing; otherwise once is enough.
    if (champ(nouveau, "lot_id") != champ(avant, "lot_id"))
        rafraichirLot(nouveau);
    // Added after publication, so the id is in the reply but not in the record passed to publier.
    nouveau["id"] = id;
    return json(nouveau);
}

EntrepriseDemo::Reponse EntrepriseDemo::annulerAchat(const std::string &id, const Utilisateur &u)
{
    const Json *ancien = trouver("achat", id);
    if (!ancien)
        throw erreur(404, "Achat introuvable.");
    const auto d = droits(u);
    if (champ(*ancien, "achete_par") != u.id && std::find(d.begin(), d.end(), "corriger_achats") == d.end())
        throw erreur(403, "Action non autorisée.");
    // Refusing a second cancellation keeps the stock from being taken out twice.
    if (champ(*ancien, "statut") != "validee")
        throw erreur(422, "Cet achat est déjà annulé.");
    Json achat = *ancien;
    // Must come before the status changes, since effetsAchat ignores a purchase that is no longer
    // "validee".
    effetsAchat(achat, -1);
    achat["statut"] = "annule";
    publier("achat", id, achat);
    rafraichirLot(achat);
    return json(Json{ { "id", id }, { "statut", "annule" } });
}
