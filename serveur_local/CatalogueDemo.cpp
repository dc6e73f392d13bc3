// Products, categories, stock adjustments and stock movements.
#include "OutilsDemo.h"

using namespace demo;

// An empty idDonne creates an article, any other value edits the one stored under it. The work has
// two halves: the form is read and checked into local variables, then the article, its packagings
// and their prices go out through publier. A refusal is thrown from the first half, so a refused
// form leaves the tables and the journal as they were. Keep new checks above the first publier.
EntrepriseDemo::Reponse EntrepriseDemo::enregistrerArticle(
    const ServeurLocal::RequeteRecue &requete, const std::string &idDonne, const Utilisateur &u)
{
    const bool edition = !idDonne.empty();
    // An edit never creates: an unknown id is refused instead of being used as the key of a new
    // record.
    if (edition && !trouver("article", idDonne))
        throw erreur(404, "Article introuvable.");
    // Only an edit must carry _method=PUT in its form fields; a creation is accepted whatever that
    // field holds.
    if (edition && champForm(requete, "_method") != "PUT")
        throw erreur(405, "Méthode non permise.");
    const auto nom = sansEspaces(champForm(requete, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    // Empty means no category and is stored as null; a category that is given must exist, so no
    // article is saved pointing at a missing one.
    const auto categorie = champForm(requete, "categorie_id");
    if (!categorie.empty() && !trouver("categorie", categorie))
        throw erreurChamp("categorie_id", "Catégorie inconnue.");
    // The threshold is optional and may have decimals: "2.5" passes, while "2,5" or "1e3" is
    // refused by lireTexte.
    const auto seuil = champForm(requete, "seuil_alerte");
    if (!seuil.empty() && !DecimalTexte::lireTexte(seuil))
        throw erreurChamp("seuil_alerte", "Le seuil est invalide.");
    // Gives nothing when the amount is absent or empty, and the currency is then not looked at. A
    // given amount must be a whole number of zero or more: "1500" and "1500.00" pass because the
    // fraction reduces to a denominator of 1, "12.5" has denominator 2 and is refused. Inside the
    // lambda the parameter champ hides the helper function of the same name.
    const auto lirePrix = [&](const std::string &champ,
                              const std::string &champDevise) -> std::optional<std::pair<std::int64_t, std::string>> {
        if (!aChampForm(requete, champ) || champForm(requete, champ).empty())
            return std::nullopt;
        const auto prix = DecimalTexte::lireTexte(champForm(requete, champ));
        const auto devise = champForm(requete, champDevise);
        if (!prix || boost::multiprecision::denominator(*prix) != 1 || *prix < 0)
            throw erreurChamp(champ, "Le prix est invalide.");
        if (!DecimalTexte::decimales(devise))
            throw erreurChamp(champDevise, "La devise est invalide.");
        return std::pair{ DecimalTexte::arrondir(*prix), devise };
    };

    const auto id = edition ? idDonne : nouvelId();
    // An edit starts from a copy of the stored record because publier replaces the whole row:
    // nature, unite_base, actif and an existing photo would be lost if the record were rebuilt
    // from the form.
    Json article = edition ? *trouver("article", id) : Json::object();
    // The nature and the base unit are read only at creation; sending them with an edit has no
    // effect.
    if (!edition) {
        const auto nature = champForm(requete, "nature");
        if (nature != "marchandise" && nature != "produit_fini" && nature != "matiere" && nature != "service")
            throw erreurChamp("nature", "La nature est invalide.");
        const auto unite = sansEspaces(champForm(requete, "unite_base"));
        if (unite.empty())
            throw erreurChamp("unite_base", "L'unité de base est obligatoire.");
        // Optional keys are present as null from the start, so readers find the same keys whether
        // or not a value was entered.
        article = Json{ { "nom", nom },
            { "reference", nullptr },
            { "nature", nature },
            { "unite_base", unite },
            { "seuil_alerte", nullptr },
            { "actif", true },
            { "categorie_id", nullptr },
            { "photo", nullptr } };
    }
    // Every check comes before the first change.
    const auto prixBase = edition ? std::nullopt : lirePrix("prix_vente", "devise_prix");
    // Two variables because an edit has three cases: no packaging id leaves prices alone, an id
    // with an amount sets the price, and an id with an empty amount clears it to null.
    std::optional<std::pair<std::int64_t, std::string>> nouveauPrix;
    std::string conditionnementPrix;
    if (edition && aChampForm(requete, "prix[0][conditionnement_id]")) {
        // The price right is asked for only when the form carries the price row, so a user without
        // it can still edit the other fields.
        const auto d = droits(u);
        if (std::find(d.begin(), d.end(), "modifier_prix") == d.end())
            throw erreur(403, "Action non autorisée.");
        conditionnementPrix = champForm(requete, "prix[0][conditionnement_id]");
        const Json *c = trouver("conditionnement", conditionnementPrix);
        // The packaging must belong to the edited article, otherwise this form could change the
        // price of another one.
        if (!c || champ(*c, "article_id") != id)
            throw erreurChamp("prix.0.conditionnement_id", "Conditionnement inconnu.");
        nouveauPrix = lirePrix("prix[0][prix_vente]", "prix[0][devise_prix]");
    }
    // A packaging row that has been checked but not yet stored; it waits here until the rest of
    // the form is accepted. The factor is kept in normalised text, so "12.50" is held as "12.5".
    struct Autre {
        std::string nom;
        std::string facteur;
        std::optional<std::pair<std::int64_t, std::string>> prix;
    };
    std::vector<Autre> autres;
    // Rows are numbered from 0 and reading stops at the first missing name field: with rows 0, 1
    // and 3, row 3 is not read.
    for (int j = 0; aChampForm(requete, "conditionnements[" + std::to_string(j) + "][nom]"); ++j) {
        const auto prefixe = "conditionnements[" + std::to_string(j) + "]";
        const auto nomC = sansEspaces(champForm(requete, prefixe + "[nom]"));
        const auto facteurC = DecimalTexte::lireTexte(champForm(requete, prefixe + "[facteur]"));
        // One bad row refuses the whole form, and the error key carries its index, such as
        // conditionnements.1.
        if (nomC.empty() || !facteurC || *facteurC <= 0)
            throw erreurChamp("conditionnements." + std::to_string(j), "Le conditionnement est invalide.");
        autres.push_back(
            { nomC, DecimalTexte::ecrire(*facteurC), lirePrix(prefixe + "[prix_vente]", prefixe + "[devise_prix]") });
    }
    // Null when no file was sent; the photo already on the article then stays.
    const auto *photo = fichierForm(requete, "photo");

    article["nom"] = nom;
    // Unlike the photo, a reference that is absent or empty is written as null, so an edit must
    // send it again to keep it.
    article["reference"] = aChampForm(requete, "reference") && !champForm(requete, "reference").empty()
        ? Json(champForm(requete, "reference"))
        : Json(nullptr);
    article["categorie_id"] = categorie.empty() ? Json(nullptr) : Json(categorie);
    // The inner dereference relies on the check made earlier on the same text. Writing the parsed
    // value back normalises it: "5.00" is stored as "5".
    article["seuil_alerte"] =
        seuil.empty() ? Json(nullptr) : Json(DecimalTexte::ecrire(*DecimalTexte::lireTexte(seuil)));
    if (photo) {
        // The path depends only on the article id, so a new photo overwrites the previous one
        // instead of adding a file.
        const auto chemin = "articles/" + id + ".jpg";
        m_fichiers[chemin] = photo->contenu;
        article["photo"] = chemin;
    }
    // The article enters the journal before its packagings, so whoever replays the journal knows
    // the article when rows naming it arrive. It is passed as a copy because it is still read
    // below.
    publier("article", id, article);

    std::map<std::string, std::string> existants; // name -> id of the packagings other than the base unit
    std::string baseId;
    for (const auto &[cid, c] : m_entites["conditionnement"])
        if (champ(c, "article_id") == id) {
            // The base unit is kept out of the name map, so a submitted row bearing its name
            // cannot overwrite the row whose factor is 1.
            if (champ(c, "est_unite_base") == true)
                baseId = cid;
            else
                existants[champ(c, "nom").get<std::string>()] = cid;
        }
    // Each new article gets a base packaging of factor 1 named after its unit. The selling price
    // is stored there, not on the article.
    if (!edition) {
        baseId = nouvelId();
        publier("conditionnement",
            baseId,
            Json{ { "article_id", id },
                { "nom", article["unite_base"] },
                { "facteur", "1" },
                { "prix_vente", prixBase ? Json(prixBase->first) : Json(nullptr) },
                { "devise_prix", prixBase ? Json(prixBase->second) : Json(nullptr) },
                { "est_unite_base", true } });
    }
    if (nouveauPrix || !conditionnementPrix.empty()) {
        // The id was checked above and nothing has been removed since, so the pointer is valid.
        // Changing a copy keeps the name and factor of the row.
        Json c = *trouver("conditionnement", conditionnementPrix);
        c["prix_vente"] = nouveauPrix ? Json(nouveauPrix->first) : Json(nullptr);
        c["devise_prix"] = nouveauPrix ? Json(nouveauPrix->second) : Json(nullptr);
        publier("conditionnement", conditionnementPrix, std::move(c));
    }
    // The form sends only the packagings added by the user (and a row named like an existing one updates it);
    // the ones it shows read-only stay as they are.
    for (const auto &autre : autres) {
        // A known name reuses its id and the whole row is replaced, so an empty price in the form
        // clears the stored one. These rows come after the single price change and win if both
        // touch the same packaging.
        const auto existant = existants.find(autre.nom);
        const auto cid = existant != existants.end() ? existant->second : nouvelId();
        publier("conditionnement",
            cid,
            Json{ { "article_id", id },
                { "nom", autre.nom },
                { "facteur", autre.facteur },
                { "prix_vente", autre.prix ? Json(autre.prix->first) : Json(nullptr) },
                { "devise_prix", autre.prix ? Json(autre.prix->second) : Json(nullptr) },
                { "est_unite_base", false } });
    }
    // Stored records do not contain their own id, which is the table key, so it is added to the
    // answer only.
    Json reponse = article;
    reponse["id"] = id;
    return json(reponse, edition ? 200 : 201);
}

// The quantity is a signed change, not a new total: with 10 in stock, "-3" leaves "7", and the
// answer carries that new balance.
EntrepriseDemo::Reponse EntrepriseDemo::ajuster(const Json &corps)
{
    const auto agence = texteChamp(corps, "agence_id");
    const auto article = texteChamp(corps, "article_id");
    const auto motif = texteChamp(corps, "motif");
    // Only a JSON string is read; a JSON number leaves q empty and is refused below like
    // unreadable text.
    const auto q = corps.is_object() && corps.contains("quantite") && corps["quantite"].is_string()
        ? DecimalTexte::lireTexte(corps["quantite"].get<std::string>())
        : std::nullopt;
    if (!trouver("agence", agence))
        throw erreurChamp("agence_id", "Agence inconnue.");
    if (!trouver("article", article))
        throw erreurChamp("article_id", "Article inconnu.");
    // Zero is refused here because bougerStock ignores it silently, and the caller would get a
    // success with no movement recorded.
    if (!q || *q == 0)
        throw erreurChamp("quantite", "La quantité est invalide.");
    static const std::set<std::string> motifs{ "inventaire", "casse", "perte", "peremption", "correction" };
    if (!motifs.count(motif))
        throw erreurChamp("motif", "Le motif est invalide.");
    bougerStock(agence, article, *q, "ajustement", maintenantIso());
    return json(Json{ { "agence_id", agence }, { "article_id", article }, { "quantite", stock(agence, article) } });
}

// Filters and totals are worked out once for both outputs: the export writes every match, the list
// shows one page of them with totals covering all pages.
EntrepriseDemo::Reponse EntrepriseDemo::mouvements(const ServeurLocal::RequeteRecue &requete, bool exporter)
{
    // Takes the first value of a repeated parameter and an empty string for a missing one. Empty
    // means no filter for the article and the dates, but a missing type is refused.
    const auto un = [&requete](const char *nom) {
        const auto valeurs = requete.parametre(nom);
        return valeurs.empty() ? std::string() : valeurs.front();
    };
    const auto type = un("type");
    if (type != "tous" && type != "entrees" && type != "sorties")
        throw erreurChamp("type", "Le type est invalide.");
    const auto article = un("article_id");
    const auto du = un("du");
    const auto au = un("au");
    // Fixed-width year-month-day text sorts in calendar order, which lets the period filter below
    // compare plain strings.
    static const std::regex jour(R"(^\d{4}-\d{2}-\d{2}$)");
    if ((!du.empty() && !std::regex_match(du, jour)) || (!au.empty() && !std::regex_match(au, jour)))
        throw erreurChamp("du", "La période est invalide.");
    std::vector<Json> choisis;
    Rationnel entrees = 0;
    Rationnel sorties = 0;
    // Movements are appended as they happen, so walking backwards lists the last recorded first.
    for (auto it = m_mouvements.rbegin(); it != m_mouvements.rend(); ++it) {
        const auto &m = *it;
        // Keeps the day and drops the time, which makes both bounds inclusive: with du and au both
        // 2024-03-05, a movement late that evening is still listed.
        const auto jourM = champ(m, "date").get<std::string>().substr(0, 10);
        if ((!article.empty() && champ(m, "article_id") != article) || (!du.empty() && jourM < du)
            || (!au.empty() && jourM > au))
            continue;
        const bool entree = champ(m, "sens") == "entree";
        // This filter runs before the sums, so asking for entrees gives a sorties total of "0".
        if ((type == "entrees" && !entree) || (type == "sorties" && entree))
            continue;
        (entree ? entrees : sorties) += DecimalTexte::lire(champ(m, "quantite")).value_or(0);
        choisis.push_back(m);
    }
    if (exporter) {
        const auto format = un("format");
        std::string contenu;
        for (const auto &m : choisis)
            contenu += champ(m, "date").get<std::string>() + ";" + champ(m, "type").get<std::string>() + ";"
                + champ(m, "sens").get<std::string>() + ";" + champ(m, "quantite").get<std::string>() + "\n";
        Reponse r;
        // Both formats carry the same semicolon-separated rows; the leading signature and the
        // content type are what differ.
        if (format == "pdf") {
            r.octets = "%PDF-1.4\n% Mouvements\n" + contenu + "%%EOF\n";
            r.typeContenu = "application/pdf";
        } else if (format == "xlsx") {
            r.octets = "PK\x03\x04" + contenu;
            r.typeContenu = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        } else {
            throw erreurChamp("format", "Le format est invalide.");
        }
        return r;
    }
    const auto pageTexte = un("page");
    // The page is required for the list but is not read for an export.
    const auto page = DecimalTexte::lireTexte(pageTexte);
    if (!page || *page < 1 || boost::multiprecision::denominator(*page) != 1)
        throw erreurChamp("page", "La page est invalide.");
    constexpr std::size_t parPage = 20;
    const auto numero = static_cast<std::size_t>(DecimalTexte::arrondir(*page));
    Json data = Json::array();
    // With 45 matches, page 3 covers indexes 40 to 44. A page past the end gives an empty array,
    // not an error. The subtraction cannot go below zero since the page is at least 1.
    for (std::size_t i = (numero - 1) * parPage; i < choisis.size() && i < numero * parPage; ++i)
        data.push_back(choisis[i]);
    // Strictly less, so 40 matches on page 2 announce no empty third page.
    const bool encore = numero * parPage < choisis.size();
    return json(Json{ { "current_page", numero },
        { "data", data },
        { "next_page_url",
            encore ? Json(m_origine + "/api/v1/mouvements?type=" + type + "&page=" + std::to_string(numero + 1))
                   : Json(nullptr) },
        { "totaux",
            Json{ { "entrees", DecimalTexte::ecrire(entrees) }, { "sorties", DecimalTexte::ecrire(sorties) } } } });
}

// DELETE removes the category; any other method creates one when the id is empty and renames it
// otherwise.
EntrepriseDemo::Reponse EntrepriseDemo::categorie(const std::string &methode, const std::string &id, const Json &corps)
{
    if (!id.empty() && !trouver("categorie", id))
        throw erreur(404, "Catégorie introuvable.");
    if (methode == "DELETE") {
        retirer("categorie", id);
        for (auto [articleId, article] : m_entites["article"]) // copies: publier changes the table
            if (article["categorie_id"] == id) {
                // Articles are detached and published one by one, so the journal also tells
                // clients about each article that lost its category.
                article["categorie_id"] = nullptr;
                publier("article", articleId, article);
            }
        return json(Json{ { "message", "Catégorie supprimée." } });
    }
    const auto nom = sansEspaces(texteChamp(corps, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    // The category's own id is skipped, so saving it under an unchanged name is not a duplicate.
    // The comparison is exact, including case.
    for (const auto &[autreId, autre] : m_entites["categorie"])
        if (autreId != id && champ(autre, "nom") == nom)
            throw erreurChamp("nom", "Cette catégorie existe déjà.");
    const auto cle = id.empty() ? nouvelId() : id;
    publier("categorie", cle, Json{ { "nom", nom } });
    return json(Json{ { "id", cle }, { "nom", nom } }, id.empty() ? 201 : 200);
}
