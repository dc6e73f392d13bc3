// Production batches: made, moved through their statuses, consuming materials and closed.
#include "OutilsDemo.h"

using namespace demo;

// Reads and checks the whole payload before numbering and publishing the batch, so a refusal
// leaves both the records and the number counter as they were. No stock moves here: materials go
// out in lotConsommer and the product comes in at lotCloturer.
void EntrepriseDemo::lotCreer(const Json &p)
{
    const auto id = texte(p, "id");
    const auto agence = texte(p, "agence_id");
    const auto produit = texte(p, "produit_id");
    const auto conditionnement = texteOuNul(p, "conditionnement_id");
    const auto visee = quantite(p, "quantite_visee");
    const auto taux = tauxOperation(p);
    // The id comes from the payload. Without this check a second creation would put a fresh
    // forecast over a batch that may already have consumptions.
    if (trouver("lot", id))
        throw Refus{ "doublon", "Ce lot existe déjà." };
    if (!trouver("agence", agence))
        throw Refus{ "agence_inconnue", "Agence inconnue." };
    const Json *article = trouver("article", produit);
    if (!article || (conditionnement && !trouver("conditionnement", *conditionnement)))
        throw Refus{ "article_inconnu", "Produit ou conditionnement inconnu." };
    if (visee <= 0)
        throw Refus{ "donnees_invalides", "La quantité visée doit être positive." };
    std::int64_t coutPrevu = 0;
    Json prevues = Json::array();
    for (const auto &ligne : liste(p, "lignes")) {
        const auto type = texte(ligne, "type");
        if (type == "matiere") {
            const auto matiere = texte(ligne, "article_id");
            const auto unite = texteOuNul(ligne, "conditionnement_id");
            if (!trouver("article", matiere) || (unite && !trouver("conditionnement", *unite)))
                throw Refus{ "article_inconnu", "Matière inconnue." };
            const auto q = quantite(ligne, "quantite");
            const auto prix = entier(ligne, "prix_unitaire");
            const auto devise = texte(ligne, "devise");
            // Rounded to a whole amount in the line's own currency, then converted, so the planned
            // cost adds up from the same amounts the lines show: 1.5 at 300 gives 450.
            const auto montant = DecimalTexte::arrondir(q * prix);
            coutPrevu += versPrincipale(montant, devise, taux);
            // The price, currency and packaging are kept because valeurMatiere reads them back to
            // value what the batch really consumes.
            prevues.push_back(Json{ { "type", "matiere" },
                { "article_id", matiere },
                { "article", nomArticle(matiere) },
                { "conditionnement_id", unite ? Json(*unite) : Json(nullptr) },
                { "unite", nomUnite(matiere, unite) },
                { "quantite", DecimalTexte::ecrire(q) },
                { "prix_unitaire", prix },
                { "montant", montant },
                { "devise", devise } });
        } else if (type == "charge") {
            // A charge has an amount but no article or quantity; valeurMatiere passes over it by
            // its type.
            const auto libelle = texte(ligne, "libelle");
            const auto montant = entier(ligne, "montant");
            const auto devise = texte(ligne, "devise");
            coutPrevu += versPrincipale(montant, devise, taux);
            prevues.push_back(
                Json{ { "type", "charge" }, { "libelle", libelle }, { "montant", montant }, { "devise", devise } });
        } else {
            // Refused rather than skipped, or the planned cost would silently leave the line out.
            throw Refus{ "donnees_invalides", "Ligne de lot inconnue : " + type };
        }
    }
    char numero[16];
    // Incremented only once nothing is left to refuse. A counter at 41 gives "LOT-000042"; the
    // buffer holds even a ten-digit number.
    std::snprintf(numero, sizeof numero, "LOT-%06d", ++m_numeroLot);
    // The costs stay null until publierLot sees the batch closed. The consumptions start as an
    // empty array that lotConsommer appends to, and the rate is stored so that later consumptions
    // of planned materials are converted at the batch's own rate.
    publierLot(id,
        Json{ { "numero", numero },
            { "agence_id", agence },
            { "produit",
                Json{ { "id", produit },
                    { "nom", champ(*article, "nom") },
                    { "unite_base", champ(*article, "unite_base") } } },
            { "conditionnement_id", conditionnement ? Json(*conditionnement) : Json(nullptr) },
            { "statut", "prevision" },
            { "quantite_visee", DecimalTexte::ecrire(visee) },
            { "quantite_obtenue", nullptr },
            { "cout_prevu", coutPrevu },
            { "cout_total_principal", nullptr },
            { "cout_unitaire", nullptr },
            { "cree_le", maintenantIso() },
            { "taux", taux },
            { "lignes_prevues", prevues },
            { "consommations", Json::array() },
            { "charges", Json::array() },
            { "charges_principal", 0 },
            { "pertes", nullptr } });
}

// Moves a batch from status `de` to `vers`; an empty `de` accepts any status that is not final.
// Closing goes through lotCloturer instead, which also brings the product into stock and records
// the costs.
void EntrepriseDemo::lotStatut(const Json &p, const std::string &de, const std::string &vers)
{
    const auto id = texte(p, "id");
    const Json *lot = trouver("lot", id);
    if (!lot)
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    const auto statut = champ(*lot, "statut").get<std::string>();
    // "cloture" and "annule" are final whatever `de` says, so even a caller that names no starting
    // status cannot reopen a batch.
    if ((!de.empty() && statut != de) || statut == "cloture" || statut == "annule")
        throw Refus{ "statut_lot", "Ce lot ne peut pas passer de « " + statut + " » à « " + vers + " »." };
    // trouver gives read-only access to the stored record, so the change is made on a copy that
    // publierLot then completes and publishes.
    Json copie = *lot;
    copie["statut"] = vers;
    publierLot(id, std::move(copie));
}

// Works in two passes: the first checks and values every line, the second moves the stock. Moving
// stock inside the first loop would leave the earlier materials taken out when a later line is
// refused.
void EntrepriseDemo::lotConsommer(const Json &p)
{
    // The value is not used, but the call refuses a payload without an id.
    texte(p, "id");
    const auto lotId = texte(p, "lot_id");
    const auto agence = texte(p, "agence_id");
    const Json *lot = trouver("lot", lotId);
    if (!lot)
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    if (champ(*lot, "statut") == "cloture" || champ(*lot, "statut") == "annule")
        throw Refus{ "statut_lot", "Ce lot est terminé." };
    // Taken once, so that all the stock movements and consumptions of this operation carry the
    // same instant.
    const auto maintenant = maintenantIso();
    // Stock withdrawals held back until every line has passed. A material given on two lines stays
    // as two entries and makes two movements.
    std::vector<std::pair<std::string, Rationnel>> sorties;
    Json consommations = Json::array();
    for (const auto &ligne : liste(p, "lignes")) {
        const auto article = texte(ligne, "article_id");
        const auto conditionnement = texteOuNul(ligne, "conditionnement_id");
        if (!trouver("article", article) || (conditionnement && !trouver("conditionnement", *conditionnement)))
            throw Refus{ "article_inconnu", "Matière inconnue." };
        const auto q = quantite(ligne, "quantite");
        if (q <= 0)
            throw Refus{ "donnees_invalides", "Quantité invalide." };
        // Stock is counted in base units: 2 packagings with a factor of 12 make 24, taken out
        // below as -24. The consumption keeps the quantity as entered, 2.
        const auto unites = q * facteur(conditionnement);
        sorties.emplace_back(article, unites);
        // The value is fixed now and stored. publierLot only adds these amounts up, so a later
        // purchase at another price does not change what was already consumed.
        consommations.push_back(Json{ { "article_id", article },
            { "article", nomArticle(article) },
            { "conditionnement_id", conditionnement ? Json(*conditionnement) : Json(nullptr) },
            { "unite", nomUnite(article, conditionnement) },
            { "quantite", DecimalTexte::ecrire(q) },
            { "montant_principal", valeurMatiere(*lot, article, unites) },
            { "date", maintenant } });
    }
    for (const auto &[article, q] : sorties)
        bougerStock(agence, article, -q, "consommation_production", maintenant);
    // New lines are appended, since a batch can consume several times before it is closed.
    Json copie = *lot;
    for (auto &consommation : consommations)
        copie["consommations"].push_back(std::move(consommation));
    publierLot(lotId, std::move(copie));
}

// Ends a batch: brings the product obtained into stock, records the closing charges and sets the
// final status. The real cost is not computed here but in publierLot, which needs the status, the
// quantity obtained and the charges already set on the copy.
void EntrepriseDemo::lotCloturer(const Json &p)
{
    const auto id = texte(p, "id");
    const auto agence = texte(p, "agence_id");
    const auto produit = texte(p, "produit_id");
    const auto obtenue = quantite(p, "quantite_obtenue");
    const auto conditionnement = texteOuNul(p, "conditionnement_id");
    const auto pertes = texteOuNul(p, "pertes");
    const auto taux = tauxOperation(p);
    const Json *lot = trouver("lot", id);
    if (!lot)
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    // Also stops a second closing, which would bring the product into stock twice.
    if (champ(*lot, "statut") == "cloture" || champ(*lot, "statut") == "annule")
        throw Refus{ "statut_lot", "Ce lot est déjà terminé." };
    if (obtenue <= 0)
        throw Refus{ "donnees_invalides", "La quantité obtenue doit être positive." };
    // Sum in the main currency at the closing rate; the list beside it keeps each amount in the
    // currency it was entered in.
    std::int64_t charges = 0;
    Json listeCharges = Json::array();
    for (const auto &charge : liste(p, "charges")) {
        const auto libelle = texte(charge, "libelle");
        const auto montant = entier(charge, "montant");
        const auto devise = texte(charge, "devise");
        charges += versPrincipale(montant, devise, taux);
        listeCharges.push_back(Json{ { "libelle", libelle }, { "montant", montant }, { "devise", devise } });
    }
    // Comes after the charges are read, because a bad charge must refuse the operation before any
    // stock has moved.
    bougerStock(agence, produit, obtenue * facteur(conditionnement), "entree_production", maintenantIso());
    Json copie = *lot;
    copie["statut"] = "cloture";
    copie["quantite_obtenue"] = DecimalTexte::ecrire(obtenue);
    // Without a packaging in the payload, the one chosen at creation stays.
    copie["conditionnement_id"] = conditionnement ? Json(*conditionnement) : copie["conditionnement_id"];
    copie["pertes"] = pertes ? Json(*pertes) : Json(nullptr);
    copie["charges"] = std::move(listeCharges);
    copie["charges_principal"] = charges;
    publierLot(id, std::move(copie));
}

// Null for an unknown article, so a record can still be published without the name.
Json EntrepriseDemo::nomArticle(const std::string &articleId) const
{
    const Json *article = trouver("article", articleId);
    return article ? champ(*article, "nom") : Json(nullptr);
}

// The packaging's name when one is given, else the article's base unit. With a packaging the
// article id is not looked at, which lets publierLot pass an empty one.
Json EntrepriseDemo::nomUnite(const std::string &articleId, const std::optional<std::string> &conditionnementId) const
{
    if (conditionnementId) {
        const Json *c = trouver("conditionnement", *conditionnementId);
        return c ? champ(*c, "nom") : Json(nullptr);
    }
    const Json *article = trouver("article", articleId);
    return article ? champ(*article, "unite_base") : Json(nullptr);
}

// The value of base units of a material taken by a batch, in the main currency: at the price planned for it in the
// batch, else at its last purchase price, else nothing (0).
std::int64_t EntrepriseDemo::valeurMatiere(const Json &lot, const std::string &articleId, const Rationnel &unites) const
{
    // Values the units from one planned or purchased line, at the rate that goes with that line.
    // Gives nothing for another article or a line without a whole-number price, so the search goes
    // on.
    const auto valeur = [&](const Json &ligne, const Json &taux) -> std::optional<std::int64_t> {
        if (champ(ligne, "article_id") != articleId || !champ(ligne, "prix_unitaire").is_number_integer())
            return std::nullopt;
        const auto unite = champ(ligne, "conditionnement_id").is_string()
            ? std::optional(champ(ligne, "conditionnement_id").get<std::string>())
            : std::nullopt;
        // The price is per packaging, so it is brought down to one base unit: 1200 for a packaging
        // with a factor of 12 is 100, and 5 units are worth 500. The division is exact; rounding
        // happens once, on the product.
        const Rationnel parUnite = Rationnel(champ(ligne, "prix_unitaire").get<std::int64_t>()) / facteur(unite);
        return DecimalTexte::convertir(DecimalTexte::arrondir(unites * parUnite),
            champ(ligne, "devise").get<std::string>(),
            m_entreprise["devise_principale"].get<std::string>(),
            taux);
    };
    // The first planned line that fits wins, at the rate stored with the batch.
    for (const auto &ligne : champ(lot, "lignes_prevues"))
        if (champ(ligne, "type") == "matiere")
            if (const auto v = valeur(ligne, champ(lot, "taux")))
                return *v;
    // The empty date sorts before any other text, so the first validated purchase of the material
    // is always accepted.
    std::optional<std::int64_t> dernier;
    std::string date;
    // find() instead of [], which would insert the missing kind and cannot be used in a const
    // method.
    const auto achats = m_entites.find("achat");
    if (achats == m_entites.end())
        return 0;
    // Purchases come in order of id, not of date, so all are looked at. Dates are compared as
    // text, and on equal dates the later id wins.
    for (const auto &[achatId, achat] : achats->second)
        if (champ(achat, "statut") == "validee" && champ(achat, "achete_le").get<std::string>() >= date)
            for (const auto &ligne : champ(achat, "lignes"))
                if (const auto v = valeur(ligne, champ(achat, "taux"))) {
                    // The date advances only when a line matches; a newer purchase of other
                    // articles must not hide the last price of this one.
                    dernier = v;
                    date = champ(achat, "achete_le").get<std::string>();
                }
    return dernier.value_or(0);
}

// A purchase linked to a batch changes the batch's linked purchases and totals.
void EntrepriseDemo::rafraichirLot(const Json &achat)
{
    // Most of the work is left to publierLot; a purchase with no batch has nothing to refresh.
    if (!champ(achat, "lot_id").is_string())
        return;
    const auto id = champ(achat, "lot_id").get<std::string>();
    // Totals are rebuilt from the stored purchases, not from `achat`, so the purchase must be
    // stored in its new state before this call.
    if (const Json *lot = trouver("lot", id))
        publierLot(id, *lot);
}

// A batch as pulled: its stored data with the purchases linked to it and the totals, and once closed its real cost:
// the value of what it consumed, the services bought for it and the costs entered at closing.
void EntrepriseDemo::publierLot(const std::string &id, Json lot)
{
    const auto unite = champ(lot, "conditionnement_id").is_string()
        ? std::optional(champ(lot, "conditionnement_id").get<std::string>())
        : std::nullopt;
    // Rebuilt at each publication, like the purchases and totals below: whatever the caller left
    // in these fields is overwritten, so publishing twice adds nothing twice.
    lot["unite"] = unite ? nomUnite({}, unite) : Json(nullptr);
    std::int64_t consomme = 0;
    for (const auto &consommation : champ(lot, "consommations"))
        consomme += champ(consommation, "montant_principal").get<std::int64_t>();
    std::int64_t services = 0;
    Json achats = Json::array();
    for (const auto &[achatId, achat] : m_entites["achat"]) {
        // Only validated purchases count, so one that leaves that status drops out of the totals
        // the next time the batch is published.
        if (champ(achat, "lot_id") != id || champ(achat, "statut") != "validee")
            continue;
        std::string produits;
        for (const auto &ligne : champ(achat, "lignes")) {
            const auto article = champ(ligne, "article_id").get<std::string>();
            const Json nom = nomArticle(article);
            if (nom.is_string() && produits.find(nom.get<std::string>()) == std::string::npos)
                produits += (produits.empty() ? "" : ", ") + nom.get<std::string>();
            // Only articles not kept in stock count as services. A stocked material reaches the
            // cost when it is consumed, and adding its purchase here would count it twice.
            if (!stockable(article))
                services +=
                    versPrincipale(DecimalTexte::arrondir(DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
                                       * champ(ligne, "prix_unitaire").get<std::int64_t>()),
                        champ(ligne, "devise").get<std::string>(),
                        champ(achat, "taux"));
        }
        achats.push_back(Json{ { "numero", champ(achat, "numero") },
            { "total_principal", champ(achat, "total_principal") },
            { "produits", produits } });
    }
    lot["achats"] = std::move(achats);
    lot["totaux"] =
        Json{ { "prevu", champ(lot, "cout_prevu") }, { "consomme", consomme }, { "services_achetes", services } };
    // Runs again whenever a closed batch is republished, so a correction to a linked purchase also
    // corrects the real cost.
    if (champ(lot, "statut") == "cloture") {
        const auto total = consomme + services + champ(lot, "charges_principal").get<std::int64_t>();
        // Cost is per base unit: 500 consumed, 200 of services and 100 of charges make 800; 2
        // packagings with a factor of 4 make 8 units, at 100 each.
        const auto unites = DecimalTexte::lire(champ(lot, "quantite_obtenue")).value_or(0) * facteur(unite);
        lot["cout_total_principal"] = total;
        // Null rather than a division by zero when no quantity can be read.
        lot["cout_unitaire"] = unites > 0 ? Json(DecimalTexte::ecrire(Rationnel(total) / unites)) : Json(nullptr);
    }
    publier("lot", id, std::move(lot));
}
