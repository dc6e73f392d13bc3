// Reports: the statistics and the owner dashboard.
#include "OutilsDemo.h"

using namespace demo;

// Builds two reports by scanning the entity tables on each call, with no stored totals.
// statistiques checks the chosen years and months, adds up the lines of validated sales by month,
// category and article, then values the stock held. tableauProprietaire gives one summary of
// today, this month, debts and alerts. Both express money in the company's devise_principale: a
// sale is converted at the rate stored with it, stock at tauxCourant. An amount that cannot be
// converted counts as 0.
EntrepriseDemo::Reponse EntrepriseDemo::statistiques(const ServeurLocal::RequeteRecue &requete)
{
    std::vector<int> annees;
    for (const auto &texteAnnee : requete.parametre("annees[]")) {
        const auto annee = DecimalTexte::lireTexte(texteAnnee);
        // The empty test must come first, as the later ones dereference the value. A denominator
        // of 1 means a whole number, so 2024.5 is refused and arrondir below merely changes the
        // type.
        if (!annee || boost::multiprecision::denominator(*annee) != 1 || *annee < 2000 || *annee > 2100)
            throw erreurChamp("annees", "Année invalide.");
        annees.push_back(static_cast<int>(DecimalTexte::arrondir(*annee)));
    }
    // Reads the first value given for the name. A missing parameter is refused in the same way as
    // an unreadable one.
    const auto mois = [&requete](const char *nom) {
        const auto valeurs = requete.parametre(nom);
        const auto valeur = valeurs.empty() ? std::nullopt : DecimalTexte::lireTexte(valeurs.front());
        if (!valeur || boost::multiprecision::denominator(*valeur) != 1 || *valeur < 1 || *valeur > 12)
            throw erreurChamp(nom, "Mois invalide.");
        return static_cast<int>(DecimalTexte::arrondir(*valeur));
    };
    const int du = mois("mois_du");
    const int au = mois("mois_au");
    if (annees.empty())
        throw erreurChamp("annees", "Choisissez au moins une année.");
    std::map<std::pair<int, int>, std::int64_t> parMois;
    std::map<std::string, std::int64_t> parCategorie;
    std::map<std::string, std::pair<Rationnel, std::int64_t>> parArticle;
    // The [] operator creates the table when it is absent, which is why this method is not const
    // while tableauProprietaire, which is, uses find.
    for (const auto &[id, vente] : m_entites["vente"]) {
        if (champ(vente, "statut") != "validee")
            continue;
        const auto le = champ(vente, "vendu_le").get<std::string>();
        // The date is cut by position, so vendu_le must start with year and month: "2025-03-14"
        // gives 2025 and 3.
        const int annee = std::stoi(le.substr(0, 4));
        const int m = std::stoi(le.substr(5, 2));
        // When du is greater than au no month passes, so the sales lists come out empty, but the
        // stock value is still computed.
        if (std::find(annees.begin(), annees.end(), annee) == annees.end() || m < du || m > au)
            continue;
        for (const auto &ligne : champ(vente, "lignes")) {
            const auto montant = DecimalTexte::convertir(champ(ligne, "montant").get<std::int64_t>(),
                champ(vente, "devise").get<std::string>(),
                m_entreprise["devise_principale"].get<std::string>(),
                champ(vente, "taux"))
                                     .value_or(0);
            parMois[{ annee, m }] += montant;
            const Json *article = trouver("article", champ(ligne, "article_id").get<std::string>());
            // A line whose article is gone, or whose article has no category, falls under "Sans
            // catégorie". Totals are keyed by name, so two categories with the same name share one
            // total.
            const Json *categorie = article && champ(*article, "categorie_id").is_string()
                ? trouver("categorie", champ(*article, "categorie_id").get<std::string>())
                : nullptr;
            parCategorie[categorie ? champ(*categorie, "nom").get<std::string>() : "Sans catégorie"] += montant;
            auto &cumul = parArticle[champ(ligne, "article_id").get<std::string>()];
            // Quantities are brought to a common unit before they are added: with a factor of 6, 2
            // packs count as 12. The sum stays an exact fraction until it is written out.
            cumul.first += DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
                * facteur(champ(ligne, "conditionnement_id").get<std::string>());
            cumul.second += montant;
        }
    }
    Json resultat{ { "par_mois", Json::array() }, { "par_categorie", Json::array() }, { "meilleurs", Json::array() } };
    // Reading parMois with [] yields 0 for a month without sales, so the series has no gaps. Two
    // years with months 1 to 3 give 6 rows, in the order the years were sent.
    for (const int annee : annees)
        for (int m = du; m <= au; ++m)
            resultat["par_mois"].push_back(
                Json{ { "annee", annee }, { "mois", m }, { "chiffre_affaires", parMois[{ annee, m }] } });
    for (const auto &[nom, montant] : parCategorie)
        resultat["par_categorie"].push_back(Json{ { "categorie", nom }, { "chiffre_affaires", montant } });
    // A map is ordered by key, so the entries are copied to a vector to be ranked by turnover. The
    // stable sort leaves equal turnovers in article id order.
    std::vector<std::pair<std::string, std::pair<Rationnel, std::int64_t>>> classes(
        parArticle.begin(), parArticle.end());
    std::stable_sort(
        classes.begin(), classes.end(), [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
    for (std::size_t i = 0; i < classes.size() && i < 5; ++i) {
        const Json *article = trouver("article", classes[i].first);
        // An article that no longer exists keeps its place in the ranking, with a null name and
        // photo.
        resultat["meilleurs"].push_back(Json{ { "article", article ? champ(*article, "nom") : Json(nullptr) },
            { "photo", article ? champ(*article, "photo") : Json(nullptr) },
            { "quantite", DecimalTexte::ecrire(classes[i].second.first) },
            { "chiffre_affaires", classes[i].second.second } });
    }
    // Stock valued at the base unit's selling price.
    std::int64_t valeur = 0;
    // Each balance is paired with the base unit of its article. An article must have a single base
    // unit, or its stock would be counted twice; one without an integer price adds nothing.
    for (const auto &[cle, solde] : m_entites["stock_solde"])
        for (const auto &[cid, c] : m_entites["conditionnement"])
            if (champ(c, "article_id") == champ(solde, "article_id") && champ(c, "est_unite_base") == true
                && champ(c, "prix_vente").is_number_integer()) {
                // The product is rounded for each balance, before conversion: 75.5 at 2500 gives
                // 188750.
                const auto montant = DecimalTexte::arrondir(DecimalTexte::lire(champ(solde, "quantite")).value_or(0)
                    * champ(c, "prix_vente").get<std::int64_t>());
                valeur += DecimalTexte::convertir(montant,
                    champ(c, "devise_prix").get<std::string>(),
                    m_entreprise["devise_principale"].get<std::string>(),
                    tauxCourant())
                              .value_or(0);
            }
    resultat["valeur_stock"] = valeur;
    return json(resultat);
}

EntrepriseDemo::Reponse EntrepriseDemo::tableauProprietaire() const
{
    const auto aujourdhui = maintenantIso().substr(0, 10);
    std::int64_t jour = 0;
    std::int64_t mois = 0;
    std::int64_t creances = 0;
    std::int64_t dettes = 0;
    const auto principale = m_entreprise["devise_principale"].get<std::string>();
    // find is used since this method is const; a missing table leaves the sums at 0.
    if (const auto ventes = m_entites.find("vente"); ventes != m_entites.end())
        for (const auto &[id, vente] : ventes->second) {
            if (champ(vente, "statut") != "validee")
                continue;
            const auto total = DecimalTexte::convertir(champ(vente, "total").get<std::int64_t>(),
                champ(vente, "devise").get<std::string>(),
                principale,
                champ(vente, "taux"))
                                   .value_or(0);
            const auto le = champ(vente, "vendu_le").get<std::string>();
            // Dates are compared as text: ten characters for the day, seven for the month, so
            // "2025-03-14" counts in the month "2025-03".
            if (le.substr(0, 10) == aujourdhui)
                jour += total;
            if (le.substr(0, 7) == aujourdhui.substr(0, 7))
                mois += total;
        }
    if (const auto clients = m_entites.find("client"); clients != m_entites.end())
        for (const auto &[id, client] : clients->second)
            creances += std::max<std::int64_t>(0, client.value("solde_du", std::int64_t{ 0 }));
    if (const auto achats = m_entites.find("achat"); achats != m_entites.end())
        for (const auto &[id, achat] : achats->second)
            if (champ(achat, "statut") == "validee")
                dettes += champ(achat, "reste_du_principal").get<std::int64_t>();
    const auto alertes = m_entites.find("alerte_ecart");
    // The reply is a list, here with a single company in it.
    return json(
        Json::array({ Json{ { "entreprise", Json{ { "code", m_entreprise["code"] }, { "nom", m_entreprise["nom"] } } },
            { "devise_principale", principale },
            { "ventes_jour_principal", jour },
            { "ventes_mois_principal", mois },
            { "creances", creances },
            { "dettes", dettes },
            { "alertes_ouvertes", alertes == m_entites.end() ? 0 : alertes->second.size() } } }));
}
