// The demo company's seed data: what a fresh local server holds.
#include "OutilsDemo.h"

using namespace demo;

// Fills the company with a small, linked set of records. The company and its users are assigned
// directly, while agencies, categories, articles, packagings, clients, suppliers, balances, an
// alert and the rate go through publier. The ids come from ServeurLocal::Demo, so records can
// refer to one another, and a referenced record is published before those that name it. Small
// lambdas keep the shape of articles, packagings and balances the same throughout.
void EntrepriseDemo::semer()
{
    using D = ServeurLocal::Demo;
    m_entreprise = Json{ { "code", D::code },
        { "nom", D::nom },
        { "devise_principale", D::devisePrincipale },
        { "devise_secondaire", D::deviseSecondaire },
        { "statut", "actif" },
        { "type", "production" },
        { "langue", "fr" },
        { "adresse", "https://demo.zendaro.example" },
        { "theme", Json{ { "couleurs", Json::array({ "#0F2F7A", "#F59E0B" }) }, { "logo", nullptr } } } };
    // Fields are given by position, in the same order as in restaurer. The empty list of agencies
    // lets moi return every agency for the first two users; the cashier gets agence1 alone. The
    // assignment replaces whatever users were held before.
    m_utilisateurs = {
        { D::proprietaireId,
            "Patrice Demo",
            D::proprietaireIdentifiant,
            D::proprietaireIdentifiant,
            D::proprietaireMotDePasse,
            D::proprietaireJeton,
            "proprietaire",
            {},
            false },
        { D::gerantId,
            "Grace Gerant",
            D::gerantIdentifiant,
            D::gerantIdentifiant,
            D::gerantMotDePasse,
            D::gerantJeton,
            "gerant",
            {},
            false },
        { D::caissierId,
            "Carine Caisse",
            "caisse@demo.example",
            D::caissierIdentifiant,
            D::caissierMotDePasse,
            D::caissierJeton,
            "caissier",
            { D::agence1 },
            false },
    };

    publier("agence", D::agence1, Json{ { "nom", "Agence Centre" } });
    publier("agence", D::agence2, Json{ { "nom", "Agence Marché" } });
    publier("categorie", D::categorieBoissons, Json{ { "nom", "Boissons" } });
    publier("categorie", D::categorieEpicerie, Json{ { "nom", "Épicerie" } });

    // A null pointer for reference, seuil or categorie becomes a JSON null. The test is needed,
    // since building a JSON string from a null char pointer is undefined.
    const auto article = [this](const char *id,
                             const char *nom,
                             const char *reference,
                             const char *nature,
                             const char *unite,
                             const char *seuil,
                             const char *categorie) {
        publier("article",
            id,
            Json{ { "nom", nom },
                { "reference", reference ? Json(reference) : Json(nullptr) },
                { "nature", nature },
                { "unite_base", unite },
                { "seuil_alerte", seuil ? Json(seuil) : Json(nullptr) },
                { "actif", true },
                { "categorie_id", categorie ? Json(categorie) : Json(nullptr) },
                { "photo", nullptr } });
    };
    // facteur is the number of base units in one packaging, held as text. Each article here has
    // one packaging with base set to true and a factor of "1"; keep it so, as statistiques values
    // stock through that row. A packaging without a price has a null currency as well.
    const auto conditionnement = [this](const char *id,
                                     const char *article,
                                     const char *nom,
                                     const char *facteur,
                                     std::optional<std::int64_t> prix,
                                     const char *devise,
                                     bool base) {
        publier("conditionnement",
            id,
            Json{ { "article_id", article },
                { "nom", nom },
                { "facteur", facteur },
                { "prix_vente", prix ? Json(*prix) : Json(nullptr) },
                { "devise_prix", devise ? Json(devise) : Json(nullptr) },
                { "est_unite_base", base } });
    };
    article(D::articleSoda, "Soda 33 cl", "SOD-33", "marchandise", "bouteille", "24", D::categorieBoissons);
    conditionnement(D::sodaBouteille, D::articleSoda, "Bouteille", "1", 1500, "CDF", true);
    // A larger packaging has its own price, not a multiple: 6 bottles at 1500 would be 9000, the
    // pack is 8500.
    conditionnement(D::sodaPack6, D::articleSoda, "Pack de 6", "6", 8500, "CDF", false);
    // The currency is set for each packaging, so one article can mix two.
    conditionnement(D::sodaCasier24, D::articleSoda, "Casier de 24", "24", 1200, "USD", false);
    article(D::articleRiz, "Riz parfumé", "RIZ-01", "marchandise", "kg", "10", D::categorieEpicerie);
    conditionnement(D::rizKg, D::articleRiz, "Kilo", "1", 2500, "CDF", true);
    conditionnement(D::rizSac25, D::articleRiz, "Sac de 25 kg", "25", 2200, "USD", false);
    // The service has no reference, threshold or category, and no balance below. In statistiques
    // its sales fall under "Sans catégorie".
    article(D::articleLivraison, "Livraison", nullptr, "service", "course", nullptr, nullptr);
    conditionnement(D::livraisonUnite, D::articleLivraison, "Course", "1", 3000, "CDF", true);
    article(D::articlePain, "Pain complet", "PAIN-1", "produit_fini", "pièce", "20", D::categorieEpicerie);
    conditionnement(D::painPiece, D::articlePain, "Pièce", "1", 1000, "CDF", true);
    conditionnement(D::painPanier10, D::articlePain, "Panier de 10", "10", 9000, "CDF", false);
    // Raw materials are seeded without a selling price, so the balances of flour and yeast below
    // add nothing to the stock value in statistiques.
    article(D::articleFarine, "Farine de blé", "FAR-50", "matiere", "kg", "50", nullptr);
    conditionnement(D::farineKg, D::articleFarine, "Kilo", "1", std::nullopt, nullptr, true);
    conditionnement(D::farineSac50, D::articleFarine, "Sac de 50 kg", "50", std::nullopt, nullptr, false);
    article(D::articleLevure, "Levure", nullptr, "matiere", "g", "500", nullptr);
    conditionnement(D::levureGramme, D::articleLevure, "Gramme", "1", std::nullopt, nullptr, true);

    // This balance is the one the owner dashboard shows as creances on fresh data: 12000 + 0.
    publier("client",
        D::clientAmina,
        Json{ { "nom", "Amina Kabila" }, { "telephone", "0990000101" }, { "solde_du", 12000 } });
    publier("client", D::clientBaraka, Json{ { "nom", "Baraka Moto" }, { "telephone", nullptr }, { "solde_du", 0 } });
    publier("fournisseur", D::fournisseurGros, Json{ { "nom", "Grossiste du Lac" }, { "telephone", "0990000201" } });
    publier("fournisseur", D::fournisseurMinoterie, Json{ { "nom", "Minoterie Umoja" }, { "telephone", nullptr } });

    // The key joins agency and article, giving one balance for each pair. The quantity is text, so
    // a decimal such as 75.5 is kept exactly and read back through DecimalTexte.
    const auto solde = [this](const char *agence, const char *article, const char *quantite) {
        publier("stock_solde",
            std::string(agence) + "|" + article,
            Json{ { "agence_id", agence }, { "article_id", article }, { "quantite", quantite } });
    };
    // In statistiques this row is worth 120 * 1500 = 180000 in the currency of the bottle's price.
    solde(D::agence1, D::articleSoda, "120");
    solde(D::agence1, D::articleRiz, "75.5");
    solde(D::agence1, D::articlePain, "40");
    solde(D::agence1, D::articleFarine, "200");
    solde(D::agence1, D::articleLevure, "2500");
    solde(D::agence2, D::articleSoda, "48");
    // 5 is under the seuil_alerte of 10 set for this article, while the 75.5 of the other agency
    // is above it.
    solde(D::agence2, D::articleRiz, "5");
    // Gives the owner dashboard one alert to count. Its quantity is text like the balances, and
    // negative here.
    publier("alerte_ecart",
        "ae000000-0000-4000-8000-000000000001",
        Json{ { "agence_id", D::agence2 },
            { "article_id", D::articleRiz },
            { "quantite", "-2" },
            { "traitee_le", nullptr } });
    // The secondary currency is the base and the principal one is quoted, so taux says how many
    // principal units one secondary unit is worth. Swapping the two would invert the rate.
    publier("taux",
        "courant",
        Json{ { "devise_base", D::deviseSecondaire },
            { "devise_cotee", D::devisePrincipale },
            { "taux", D::taux },
            { "saisi_le", maintenantIso() } });
}
