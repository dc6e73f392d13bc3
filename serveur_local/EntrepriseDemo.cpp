#include "EntrepriseDemo.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <regex>
#include <stdexcept>

namespace
{
using Json = EntrepriseDemo::Json;
using Rationnel = EntrepriseDemo::Rationnel;
using Reponse = EntrepriseDemo::Reponse;

const std::vector<std::string> tousLesDroits = { "produire",
    "acheter",
    "gerer_categories",
    "voir_rapports",
    "gerer_utilisateurs",
    "gerer_taux",
    "gerer_produits",
    "modifier_prix",
    "ajuster_stock",
    "annuler_vente",
    "corriger_achats" };

// A refused pushed operation: its "erreur" object.
struct Refus {
    std::string code;
    std::string message;
};

// A failed request, answered as a JSON error document.
struct ErreurHttp {
    int statut;
    Json corps;
};

ErreurHttp erreur(int statut, const std::string &message)
{
    return { statut, Json{ { "message", message } } };
}

ErreurHttp erreurChamp(const std::string &champ, const std::string &message)
{
    return { 422, Json{ { "message", message }, { "errors", Json{ { champ, Json::array({ message }) } } } } };
}

Reponse json(Json corps, int statut = 200)
{
    Reponse r;
    r.statut = statut;
    r.json = std::move(corps);
    return r;
}

std::string maintenantIso()
{
    const auto maintenant = std::chrono::system_clock::now();
    const auto secondes = std::chrono::system_clock::to_time_t(maintenant);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secondes, &tm);
    char tampon[64];
    std::snprintf(tampon,
        sizeof tampon,
        "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
        tm.tm_year + 1900,
        tm.tm_mon + 1,
        tm.tm_mday,
        tm.tm_hour,
        tm.tm_min,
        tm.tm_sec,
        static_cast<int>(ms));
    return tampon;
}

bool isoValide(const std::string &texte)
{
    static const std::regex motif(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}:?\d{2})?$)");
    return std::regex_match(texte, motif);
}

std::string nouvelId()
{
    static std::mt19937_64 generateur{ std::random_device{}() };
    std::uniform_int_distribution<unsigned> octet(0, 255);
    unsigned char o[16];
    for (auto &x : o)
        x = static_cast<unsigned char>(octet(generateur));
    o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
    o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
    static const char *hexa = "0123456789abcdef";
    std::string texte;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            texte += '-';
        texte += hexa[o[i] >> 4];
        texte += hexa[o[i] & 0x0F];
    }
    return texte;
}

// Readers of pushed payloads: a missing or mistyped value refuses the operation.
std::string texte(const Json &objet, const char *cle)
{
    if (!objet.is_object() || !objet.contains(cle) || !objet[cle].is_string() || objet[cle].get<std::string>().empty())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle].get<std::string>();
}

std::optional<std::string> texteOuNul(const Json &objet, const char *cle)
{
    if (!objet.contains(cle) || objet[cle].is_null())
        return std::nullopt;
    return texte(objet, cle);
}

std::int64_t entier(const Json &objet, const char *cle)
{
    if (!objet.is_object() || !objet.contains(cle) || !objet[cle].is_number_integer())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle].get<std::int64_t>();
}

Rationnel quantite(const Json &objet, const char *cle)
{
    const auto valeur = objet.is_object() && objet.contains(cle) ? DecimalTexte::lire(objet[cle]) : std::nullopt;
    if (!valeur)
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return *valeur;
}

const Json &liste(const Json &objet, const char *cle)
{
    static const Json vide = Json::array();
    if (!objet.contains(cle) || objet[cle].is_null())
        return vide;
    if (!objet[cle].is_array())
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » manquant ou invalide." };
    return objet[cle];
}

Json tauxOperation(const Json &p)
{
    if (!p.contains("taux") || !p["taux"].is_object())
        throw Refus{ "donnees_invalides", "Champ « taux » manquant ou invalide." };
    const Json &t = p["taux"];
    texte(t, "devise_base");
    texte(t, "devise_cotee");
    const auto valeur = quantite(t, "taux");
    if (valeur <= 0)
        throw Refus{ "taux_invalide", "Le taux doit être positif." };
    return t;
}

std::string date(const Json &p, const char *cle)
{
    const auto valeur = texte(p, cle);
    if (!isoValide(valeur))
        throw Refus{ "donnees_invalides", std::string("Champ « ") + cle + " » : date invalide." };
    return valeur;
}

std::string texteChamp(const Json &corps, const char *cle)
{
    if (!corps.is_object() || !corps.contains(cle) || !corps[cle].is_string())
        return {};
    return corps[cle].get<std::string>();
}

std::string sansEspaces(std::string s)
{
    const auto debut = s.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos)
        return {};
    const auto fin = s.find_last_not_of(" \t\r\n");
    return s.substr(debut, fin - debut + 1);
}

std::vector<std::string> segments(const std::string &chemin)
{
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    while (debut <= chemin.size()) {
        const auto fin = chemin.find('/', debut);
        const auto morceau = chemin.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (!morceau.empty())
            resultat.push_back(morceau);
        if (fin == std::string::npos)
            break;
        debut = fin + 1;
    }
    return resultat;
}

std::string champForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    for (const auto &partie : requete.parties)
        if (partie.nom == nom && partie.nomFichier.empty())
            return partie.contenu;
    return {};
}

bool aChampForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    return std::any_of(
        requete.parties.begin(), requete.parties.end(), [&](const auto &partie) { return partie.nom == nom; });
}

const ServeurLocal::Partie *fichierForm(const ServeurLocal::RequeteRecue &requete, const std::string &nom)
{
    for (const auto &partie : requete.parties)
        if (partie.nom == nom && !partie.nomFichier.empty())
            return &partie;
    return nullptr;
}

// A member of a stored record; null when a record added by a test lacks it.
const Json &champ(const Json &objet, const char *cle)
{
    static const Json nul;
    const auto it = objet.find(cle);
    return it == objet.end() ? nul : *it;
}

std::string typeImage(const std::string &chemin)
{
    return chemin.size() > 4 && chemin.substr(chemin.size() - 4) == ".png" ? "image/png" : "image/jpeg";
}
}

EntrepriseDemo::EntrepriseDemo(std::string origine)
    : m_origine(std::move(origine))
    , m_domaine(ServeurLocal::Demo::domaine)
{
    semer();
}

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
    conditionnement(D::sodaPack6, D::articleSoda, "Pack de 6", "6", 8500, "CDF", false);
    conditionnement(D::sodaCasier24, D::articleSoda, "Casier de 24", "24", 1200, "USD", false);
    article(D::articleRiz, "Riz parfumé", "RIZ-01", "marchandise", "kg", "10", D::categorieEpicerie);
    conditionnement(D::rizKg, D::articleRiz, "Kilo", "1", 2500, "CDF", true);
    conditionnement(D::rizSac25, D::articleRiz, "Sac de 25 kg", "25", 2200, "USD", false);
    article(D::articleLivraison, "Livraison", nullptr, "service", "course", nullptr, nullptr);
    conditionnement(D::livraisonUnite, D::articleLivraison, "Course", "1", 3000, "CDF", true);
    article(D::articlePain, "Pain complet", "PAIN-1", "produit_fini", "pièce", "20", D::categorieEpicerie);
    conditionnement(D::painPiece, D::articlePain, "Pièce", "1", 1000, "CDF", true);
    conditionnement(D::painPanier10, D::articlePain, "Panier de 10", "10", 9000, "CDF", false);
    article(D::articleFarine, "Farine de blé", "FAR-50", "matiere", "kg", "50", nullptr);
    conditionnement(D::farineKg, D::articleFarine, "Kilo", "1", std::nullopt, nullptr, true);
    conditionnement(D::farineSac50, D::articleFarine, "Sac de 50 kg", "50", std::nullopt, nullptr, false);
    article(D::articleLevure, "Levure", nullptr, "matiere", "g", "500", nullptr);
    conditionnement(D::levureGramme, D::articleLevure, "Gramme", "1", std::nullopt, nullptr, true);

    publier("client",
        D::clientAmina,
        Json{ { "nom", "Amina Kabila" }, { "telephone", "0990000101" }, { "solde_du", 12000 } });
    publier("client", D::clientBaraka, Json{ { "nom", "Baraka Moto" }, { "telephone", nullptr }, { "solde_du", 0 } });
    publier("fournisseur", D::fournisseurGros, Json{ { "nom", "Grossiste du Lac" }, { "telephone", "0990000201" } });
    publier("fournisseur", D::fournisseurMinoterie, Json{ { "nom", "Minoterie Umoja" }, { "telephone", nullptr } });

    const auto solde = [this](const char *agence, const char *article, const char *quantite) {
        publier("stock_solde",
            std::string(agence) + "|" + article,
            Json{ { "agence_id", agence }, { "article_id", article }, { "quantite", quantite } });
    };
    solde(D::agence1, D::articleSoda, "120");
    solde(D::agence1, D::articleRiz, "75.5");
    solde(D::agence1, D::articlePain, "40");
    solde(D::agence1, D::articleFarine, "200");
    solde(D::agence1, D::articleLevure, "2500");
    solde(D::agence2, D::articleSoda, "48");
    solde(D::agence2, D::articleRiz, "5");
    publier("alerte_ecart",
        "ae000000-0000-4000-8000-000000000001",
        Json{ { "agence_id", D::agence2 },
            { "article_id", D::articleRiz },
            { "quantite", "-2" },
            { "traitee_le", nullptr } });
    publier("taux",
        "courant",
        Json{ { "devise_base", D::deviseSecondaire },
            { "devise_cotee", D::devisePrincipale },
            { "taux", D::taux },
            { "saisi_le", maintenantIso() } });
}

void EntrepriseDemo::publier(const std::string &entite, const std::string &id, Json donnees)
{
    m_entites[entite][id] = donnees;
    m_journal.push_back(
        Json{ { "entite", entite }, { "entite_id", id }, { "action", "upsert" }, { "donnees", std::move(donnees) } });
}

void EntrepriseDemo::retirer(const std::string &entite, const std::string &id)
{
    m_entites[entite].erase(id);
    m_journal.push_back(
        Json{ { "entite", entite }, { "entite_id", id }, { "action", "suppression" }, { "donnees", Json::object() } });
}

const Json *EntrepriseDemo::trouver(const std::string &entite, const std::string &id) const
{
    const auto table = m_entites.find(entite);
    if (table == m_entites.end())
        return nullptr;
    const auto ligne = table->second.find(id);
    return ligne == table->second.end() ? nullptr : &ligne->second;
}

void EntrepriseDemo::bougerStock(const std::string &agenceId,
    const std::string &articleId,
    const Rationnel &delta,
    const std::string &type,
    const std::string &date)
{
    if (delta == 0)
        return;
    const std::string cle = agenceId + "|" + articleId;
    Rationnel actuel = 0;
    if (const Json *solde = trouver("stock_solde", cle))
        actuel = DecimalTexte::lire(champ(*solde, "quantite")).value_or(0);
    publier("stock_solde",
        cle,
        Json{ { "agence_id", agenceId },
            { "article_id", articleId },
            { "quantite", DecimalTexte::ecrire(actuel + delta) } });
    const Json *article = trouver("article", articleId);
    m_mouvements.push_back(Json{ { "id", nouvelId() },
        { "date", date },
        { "type", type },
        { "sens", delta > 0 ? "entree" : "sortie" },
        { "quantite", DecimalTexte::ecrire(delta > 0 ? delta : Rationnel(-delta)) },
        { "article", article ? champ(*article, "nom") : Json(nullptr) },
        { "article_id", articleId },
        { "agence_id", agenceId } });
}

void EntrepriseDemo::changerDette(const std::string &clientId, std::int64_t delta)
{
    const Json *client = trouver("client", clientId);
    if (!client || delta == 0)
        return;
    Json copie = *client;
    copie["solde_du"] = copie.value("solde_du", std::int64_t{ 0 }) + delta;
    publier("client", clientId, std::move(copie));
}

EntrepriseDemo::Rationnel EntrepriseDemo::facteur(const std::optional<std::string> &conditionnementId) const
{
    if (!conditionnementId)
        return 1;
    const Json *c = trouver("conditionnement", *conditionnementId);
    return c ? DecimalTexte::lire(champ(*c, "facteur")).value_or(1) : Rationnel(1);
}

bool EntrepriseDemo::stockable(const std::string &articleId) const
{
    const Json *article = trouver("article", articleId);
    return !article || champ(*article, "nature") != "service";
}

std::vector<std::string> EntrepriseDemo::droits(const Utilisateur &utilisateur) const
{
    if (utilisateur.roleId == "proprietaire")
        return tousLesDroits;
    if (utilisateur.roleId == "gerant")
        return { "produire",
            "acheter",
            "gerer_categories",
            "gerer_taux",
            "gerer_produits",
            "modifier_prix",
            "ajuster_stock",
            "corriger_achats" };
    return {};
}

EntrepriseDemo::Json EntrepriseDemo::entrepriseCarte() const
{
    return m_entreprise;
}

EntrepriseDemo::Json EntrepriseDemo::tauxCourant() const
{
    const Json *taux = trouver("taux", "courant");
    return taux ? *taux : Json(nullptr);
}

EntrepriseDemo::Json EntrepriseDemo::utilisateurCarte(const Utilisateur &utilisateur) const
{
    return Json{ { "id", utilisateur.id },
        { "nom", utilisateur.nom },
        { "email", utilisateur.email },
        { "langue", "fr" },
        { "theme", "systeme" } };
}

std::int64_t EntrepriseDemo::versPrincipale(std::int64_t montant, const std::string &devise, const Json &taux) const
{
    const auto principale = m_entreprise["devise_principale"].get<std::string>();
    const auto resultat = DecimalTexte::convertir(montant, devise, principale, taux);
    if (!resultat)
        throw Refus{ "devise_invalide", "Le taux ne permet pas de convertir " + devise + " en " + principale + "." };
    return *resultat;
}

// ---- Requests -------------------------------------------------------------------------------------------------

EntrepriseDemo::Reponse EntrepriseDemo::traiter(const ServeurLocal::RequeteRecue &requete)
{
    try {
        const auto &m = requete.methode;
        if (requete.chemin.rfind("/storage/", 0) == 0 && m == "GET") {
            const auto chemin = requete.chemin.substr(9);
            const auto fichier = m_fichiers.find(chemin);
            if (fichier == m_fichiers.end())
                throw erreur(404, "Fichier introuvable.");
            Reponse r;
            r.octets = fichier->second;
            r.typeContenu = typeImage(chemin);
            return r;
        }
        if (requete.chemin.rfind("/api/v1/", 0) != 0)
            throw erreur(404, "Adresse inconnue.");
        const auto s = segments(requete.chemin.substr(8));
        const auto chemin = [&s](std::initializer_list<const char *> attendu) {
            if (s.size() != attendu.size())
                return false;
            std::size_t i = 0;
            for (const char *a : attendu) {
                if (std::string(a) != "*" && s[i] != a)
                    return false;
                ++i;
            }
            return true;
        };
        const Json corps = requete.json();

        // Calls that need no session.
        if (m == "POST" && chemin({ "auth", "connexion" }))
            return connexion(requete);
        if (m == "GET" && chemin({ "configuration" }))
            return json(Json{ { "domaine", m_domaine } });
        if (m == "GET" && chemin({ "inscription", "options" }))
            return json(Json{ { "domaine", m_domaine },
                { "devises",
                    Json::array({ Json{ { "code", "CDF" }, { "nom", "Franc congolais" } },
                        Json{ { "code", "USD" }, { "nom", "Dollar américain" } },
                        Json{ { "code", "TZS" }, { "nom", "Shilling tanzanien" } } }) },
                { "types",
                    Json::array({ Json{ { "code", "production" }, { "nom", "Production → vente" } },
                        Json{ { "code", "achat_vente" }, { "nom", "Achat → vente" } } }) } });
        if (m == "POST" && chemin({ "inscription" }))
            return inscrire(corps);
        if (m == "GET" && chemin({ "apparence" })) {
            if (requete.entete("X-Entreprise").value_or("") != ServeurLocal::Demo::code)
                throw erreur(404, "Entreprise introuvable.");
            return json(Json{ { "code", m_entreprise["code"] },
                { "nom", m_entreprise["nom"] },
                { "logo", m_entreprise["theme"]["logo"] },
                { "couleurs", m_entreprise["theme"]["couleurs"] } });
        }

        Utilisateur *u = nullptr;
        if (Reponse refus = authentifier(requete, u); refus.statut != 200)
            return refus;
        const auto exiger = [&](const char *droit) {
            const auto d = droits(*u);
            if (std::find(d.begin(), d.end(), droit) == d.end())
                throw erreur(403, "Action non autorisée.");
        };

        if (m == "GET" && chemin({ "moi" }))
            return moi(*u);
        if (m == "POST" && chemin({ "moi", "suppression" })) {
            if (texteChamp(corps, "mot_de_passe") != u->motDePasse)
                throw erreurChamp("mot_de_passe", "Mot de passe incorrect.");
            u->retire = true;
            return json(Json{ { "message", "Compte supprimé." } });
        }
        if (m == "POST" && chemin({ "sync", "push" }))
            return pousser(requete, *u);
        if (m == "GET" && chemin({ "sync", "pull" }))
            return tirer(requete);
        if (m == "GET" && chemin({ "entreprise" }))
            return json(entrepriseCarte());
        if (m == "POST" && chemin({ "entreprise" })) {
            exiger("gerer_utilisateurs");
            return modifierEntreprise(requete);
        }
        if (m == "POST" && chemin({ "articles" })) {
            exiger("gerer_produits");
            return enregistrerArticle(requete, {}, *u);
        }
        if (m == "POST" && chemin({ "articles", "*" })) {
            exiger("gerer_produits");
            return enregistrerArticle(requete, s[1], *u);
        }
        if (m == "POST" && chemin({ "stock", "ajustements" })) {
            exiger("ajuster_stock");
            return ajuster(corps);
        }
        if (m == "GET" && chemin({ "mouvements" }))
            return mouvements(requete, false);
        if (m == "GET" && chemin({ "mouvements", "export" }))
            return mouvements(requete, true);
        if (m == "GET" && chemin({ "statistiques" }))
            return statistiques(requete);
        if (m == "GET" && chemin({ "proprietaire", "tableau-de-bord" })) {
            exiger("voir_rapports");
            return tableauProprietaire();
        }
        if (m == "POST" && chemin({ "taux" })) {
            exiger("gerer_taux");
            return saisirTaux(corps);
        }
        if (chemin({ "utilisateurs" }) || chemin({ "utilisateurs", "*" })) {
            exiger("gerer_utilisateurs");
            if (m == "GET" && s.size() == 1)
                return utilisateurs(*u);
            if (m == "POST" && s.size() == 1)
                return ajouterUtilisateur(corps);
            if (m == "PUT" && s.size() == 2)
                return modifierUtilisateur(s[1], corps);
            if (m == "DELETE" && s.size() == 2)
                return retirerUtilisateur(s[1], *u);
        }
        if (chemin({ "categories" }) || chemin({ "categories", "*" })) {
            exiger("gerer_categories");
            if ((m == "POST" && s.size() == 1) || ((m == "PUT" || m == "DELETE") && s.size() == 2))
                return categorie(m, s.size() == 2 ? s[1] : std::string(), corps);
        }
        if (m == "GET" && chemin({ "achats", "*" })) {
            const Json *achat = trouver("achat", s[1]);
            if (!achat)
                throw erreur(404, "Achat introuvable.");
            Json copie = *achat;
            copie["id"] = s[1];
            return json(copie);
        }
        if (m == "PUT" && chemin({ "achats", "*" }))
            return modifierAchat(s[1], corps, *u);
        if (m == "POST" && chemin({ "achats", "*", "annulation" }))
            return annulerAchat(s[1], *u);
        if (m == "PUT" && chemin({ "ventes", "*" }))
            return modifierVente(s[1], corps, *u);
        if (m == "POST" && chemin({ "ventes", "*", "annulation" }))
            return annulerVente(s[1], *u);
        throw erreur(404, "Adresse inconnue.");
    } catch (const ErreurHttp &e) {
        return json(e.corps, e.statut);
    } catch (const Refus &r) {
        // A refusal outside the push: the same rules, answered as a validation error.
        return json(Json{ { "code", r.code }, { "message", r.message } }, 422);
    }
}

EntrepriseDemo::Reponse EntrepriseDemo::authentifier(const ServeurLocal::RequeteRecue &requete, Utilisateur *&u)
{
    const auto autorisation = requete.entete("Authorization").value_or("");
    const std::string prefixe = "Bearer ";
    u = nullptr;
    if (autorisation.rfind(prefixe, 0) == 0) {
        const auto jeton = autorisation.substr(prefixe.size());
        for (auto &candidat : m_utilisateurs)
            if (!jeton.empty() && candidat.jeton == jeton)
                u = &candidat;
    }
    if (!u)
        return json(Json{ { "message", "Non authentifié." } }, 401);
    if (m_appareilsRevoques.count(requete.entete("X-Appareil").value_or("")))
        return json(Json{ { "code", "appareil_revoque" }, { "message", "Appareil révoqué." } }, 401);
    if (u->retire || requete.entete("X-Entreprise").value_or("") != ServeurLocal::Demo::code)
        return json(Json{ { "code", "non_membre" }, { "message", "Accès refusé." } }, 403);
    if (m_suspendue) {
        Json corps{ { "code", "entreprise_suspendue" } };
        if (m_messageSuspension)
            corps["message"] = *m_messageSuspension;
        return json(corps, 403);
    }
    return json(Json::object());
}

EntrepriseDemo::Reponse EntrepriseDemo::connexion(const ServeurLocal::RequeteRecue &requete)
{
    const Json corps = requete.json();
    const auto code = texteChamp(corps, "code_entreprise");
    const auto identifiant = texteChamp(corps, "identifiant");
    const auto motDePasse = texteChamp(corps, "mot_de_passe");
    Json erreurs = Json::object();
    if (code.empty())
        erreurs["code_entreprise"] = Json::array({ "Le code entreprise est obligatoire." });
    if (identifiant.empty())
        erreurs["identifiant"] = Json::array({ "L'identifiant est obligatoire." });
    if (motDePasse.empty())
        erreurs["mot_de_passe"] = Json::array({ "Le mot de passe est obligatoire." });
    const Json appareil = corps.is_object() && corps.contains("appareil") ? corps["appareil"] : Json();
    if (!appareil.is_object() || texteChamp(appareil, "id").empty())
        erreurs["appareil"] = Json::array({ "L'appareil est obligatoire." });
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    if (code != ServeurLocal::Demo::code)
        return json(Json{ { "message", "Entreprise introuvable." } }, 404);
    Utilisateur *u = nullptr;
    for (auto &candidat : m_utilisateurs)
        if (!candidat.retire && candidat.identifiant == identifiant && candidat.motDePasse == motDePasse)
            u = &candidat;
    if (!u)
        throw erreurChamp("identifiant", "Ces identifiants ne correspondent à aucun compte.");
    if (m_suspendue) {
        Json refus{ { "code", "entreprise_suspendue" } };
        if (m_messageSuspension)
            refus["message"] = *m_messageSuspension;
        return json(refus, 403);
    }
    const auto appareilId = texteChamp(appareil, "id");
    m_appareilsRevoques.erase(appareilId); // a new login authorises the device again
    auto &prefixe = m_prefixes[u->id + "|" + appareilId];
    if (prefixe.empty())
        prefixe = "V" + std::to_string(m_prefixes.size());
    return json(Json{ { "token", u->jeton },
        { "prefixe", prefixe },
        { "utilisateur", utilisateurCarte(*u) },
        { "entreprise", entrepriseCarte() },
        { "serveur", Json{ { "domaine", m_domaine } } } });
}

EntrepriseDemo::Reponse EntrepriseDemo::moi(const Utilisateur &u)
{
    Json agences = Json::array();
    for (const auto &[id, agence] : m_entites["agence"])
        if (u.agences.empty() || std::find(u.agences.begin(), u.agences.end(), id) != u.agences.end())
            agences.push_back(Json{ { "id", id }, { "nom", champ(agence, "nom") } });
    return json(Json{ { "utilisateur", utilisateurCarte(u) },
        { "droits", droits(u) },
        { "agences", agences },
        { "taux", tauxCourant() },
        { "entreprise", entrepriseCarte() },
        { "serveur", Json{ { "domaine", m_domaine } } } });
}

// ---- Push and pull --------------------------------------------------------------------------------------------

EntrepriseDemo::Reponse EntrepriseDemo::pousser(const ServeurLocal::RequeteRecue &requete, const Utilisateur &u)
{
    const Json corps = requete.json();
    if (!corps.is_object() || !corps.contains("operations") || !corps["operations"].is_array())
        throw erreurChamp("operations", "La liste des opérations est obligatoire.");
    Json resultats = Json::array();
    for (const auto &operation : corps["operations"]) {
        if (!operation.is_object() || !operation.contains("id") || !operation["id"].is_string())
            continue; // nothing to answer about
        const auto id = operation["id"].get<std::string>();
        std::optional<ServeurLocal::Verdict> verdict;
        if (const auto v = m_verdicts.find(id); v != m_verdicts.end()) {
            verdict = v->second;
            m_verdicts.erase(v);
        }
        using Genre = ServeurLocal::Verdict::Genre;
        if (verdict && verdict->genre == Genre::omis)
            continue;
        if (verdict && verdict->genre != Genre::accepte) {
            resultats.push_back(Json{ { "id", id }, { "statut", "rejete" }, { "erreur", verdict->erreur } });
            continue;
        }
        if (m_appliquees.count(id)) {
            resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } }); // already applied: not again
            continue;
        }
        try {
            if (!operation.contains("type") || !operation["type"].is_string() || !operation.contains("payload")
                || !operation["payload"].is_object())
                throw Refus{ "donnees_invalides", "Opération mal formée." };
            appliquer(operation["type"].get<std::string>(), operation["payload"], u);
            m_appliquees.insert(id);
            resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } });
        } catch (const Refus &refus) {
            if (verdict) {
                // Forced acceptance of an operation the server cannot apply: answered, not applied.
                m_appliquees.insert(id);
                resultats.push_back(Json{ { "id", id }, { "statut", "accepte" } });
            } else {
                resultats.push_back(Json{ { "id", id },
                    { "statut", "rejete" },
                    { "erreur", Json{ { "code", refus.code }, { "message", refus.message } } } });
            }
        }
    }
    return json(Json{ { "resultats", resultats } });
}

EntrepriseDemo::Reponse EntrepriseDemo::tirer(const ServeurLocal::RequeteRecue &requete)
{
    const auto curseurs = requete.parametre("curseur");
    std::string texteCurseur = curseurs.empty() ? "0" : curseurs.front();
    if (m_curseursTexte && texteCurseur.size() > 1 && texteCurseur[0] == 'c')
        texteCurseur.erase(0, 1);
    const auto curseur = DecimalTexte::lireTexte(texteCurseur);
    if (!curseur || *curseur < 0 || boost::multiprecision::denominator(*curseur) != 1
        || *curseur > static_cast<long long>(m_journal.size()))
        throw erreurChamp("curseur", "Curseur invalide.");
    std::size_t limite = 500;
    if (const auto limites = requete.parametre("limite"); !limites.empty()) {
        const auto valeur = DecimalTexte::lireTexte(limites.front());
        if (!valeur || *valeur < 1 || *valeur > 1000 || boost::multiprecision::denominator(*valeur) != 1)
            throw erreurChamp("limite", "Limite invalide.");
        limite = static_cast<std::size_t>(DecimalTexte::arrondir(*valeur));
    }
    const auto debut = static_cast<std::size_t>(DecimalTexte::arrondir(*curseur));
    const auto fin = std::min(m_journal.size(), debut + limite);
    Json changements = Json::array();
    for (auto i = debut; i < fin; ++i)
        changements.push_back(m_journal[i]);
    const Json suivant = m_curseursTexte ? Json("c" + std::to_string(fin)) : Json(static_cast<std::int64_t>(fin));
    return json(
        Json{ { "changements", changements }, { "curseur_suivant", suivant }, { "fini", fin >= m_journal.size() } });
}

void EntrepriseDemo::appliquer(const std::string &type, const Json &p, const Utilisateur &u)
{
    const auto d = droits(u);
    const auto exiger = [&d](const char *droit) {
        if (std::find(d.begin(), d.end(), droit) == d.end())
            throw Refus{ "non_autorise", "Action non autorisée." };
    };
    if (type == "vente.creer") {
        venteCreer(p, u);
    } else if (type == "client.creer") {
        tiersCreer("client", p);
    } else if (type == "fournisseur.creer") {
        tiersCreer("fournisseur", p);
    } else if (type == "reglement_client.creer") {
        reglementCreer(p);
    } else if (type == "achat.creer") {
        exiger("acheter");
        achatCreer(p, u);
    } else if (type.rfind("lot.", 0) == 0) {
        exiger("produire");
        if (type == "lot.creer")
            lotCreer(p);
        else if (type == "lot.demarrer")
            lotStatut(p, "prevision", "en_cours");
        else if (type == "lot.annuler")
            lotStatut(p, "", "annule");
        else if (type == "lot.consommer")
            lotConsommer(p);
        else if (type == "lot.cloturer")
            lotCloturer(p);
        else
            throw Refus{ "type_inconnu", "Type d'opération inconnu : " + type };
    } else {
        throw Refus{ "type_inconnu", "Type d'opération inconnu : " + type };
    }
}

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
        if (!trouver("article", article) || !c || champ(*c, "article_id") != article)
            throw Refus{ "article_inconnu", "Article ou conditionnement inconnu." };
        const auto q = quantite(ligne, "quantite");
        const auto prix = entier(ligne, "prix_unitaire");
        if (q <= 0 || prix < 0)
            throw Refus{ "donnees_invalides", "Quantité ou prix invalide." };
        const auto montant = DecimalTexte::arrondir(q * prix);
        total += montant;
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
        const auto converti = DecimalTexte::convertir(montant, deviseP, devise, taux);
        if (!converti)
            throw Refus{ "devise_invalide", "Le taux ne permet pas de convertir " + deviseP + " en " + devise + "." };
        paye += *converti;
        const auto paiementId =
            paiement.contains("id") && paiement["id"].is_string() ? paiement["id"].get<std::string>() : nouvelId();
        vente["paiements"].push_back(
            Json{ { "id", paiementId }, { "montant", montant }, { "devise", deviseP }, { "mode", mode } });
    }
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
        const auto q = DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
            * facteur(champ(ligne, "conditionnement_id").get<std::string>());
        bougerStock(agence, article, -signe * q, signe > 0 ? "vente" : "annulation_vente", date);
    }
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
    const Json base{ { "numero", texte(p, "numero") },
        { "agence_id", texte(p, "agence_id") },
        { "taux", tauxOperation(p) },
        { "vendu_le", date(p, "vendu_le") } };
    const Json vente = construireVente(id, p, base, u.id);
    effetsVente(vente, 1);
    publier("vente", id, vente);
}

void EntrepriseDemo::tiersCreer(const std::string &entite, const Json &p)
{
    const auto id = texte(p, "id");
    const auto nom = texte(p, "nom");
    const auto telephone = texteOuNul(p, "telephone");
    if (trouver(entite, id))
        throw Refus{ "doublon", "Cet enregistrement existe déjà." };
    Json donnees{ { "nom", nom }, { "telephone", telephone ? Json(*telephone) : Json(nullptr) } };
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
    const auto principal = versPrincipale(montant, devise, taux);
    changerDette(client, -principal);
    publier("reglement_client",
        id,
        Json{ { "client_id", client }, { "montant", montant }, { "devise", devise }, { "regle_le", le } });
}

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
            if (!c || champ(*c, "article_id") != article)
                throw Refus{ "article_inconnu", "Conditionnement inconnu." };
        }
        const auto q = quantite(ligne, "quantite");
        const auto prix = entier(ligne, "prix_unitaire");
        const auto devise = texte(ligne, "devise");
        if (q <= 0 || prix < 0)
            throw Refus{ "donnees_invalides", "Quantité ou prix invalide." };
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
        paye += versPrincipale(montant, devise, taux);
        paiements.push_back(Json{ { "montant", montant }, { "devise", devise }, { "mode", mode } });
    }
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

void EntrepriseDemo::effetsAchat(const Json &achat, int signe)
{
    if (champ(achat, "statut") != "validee")
        return;
    const auto agence = champ(achat, "agence_id").get<std::string>();
    for (const auto &ligne : champ(achat, "lignes")) {
        const std::optional<std::string> conditionnement = champ(ligne, "conditionnement_id").is_string()
            ? std::optional(champ(ligne, "conditionnement_id").get<std::string>())
            : std::nullopt;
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

void EntrepriseDemo::lotCreer(const Json &p)
{
    const auto id = texte(p, "id");
    const auto agence = texte(p, "agence_id");
    const auto produit = texte(p, "produit_id");
    const auto conditionnement = texteOuNul(p, "conditionnement_id");
    const auto visee = quantite(p, "quantite_visee");
    const auto taux = tauxOperation(p);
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
            const auto montant = DecimalTexte::arrondir(q * prix);
            coutPrevu += versPrincipale(montant, devise, taux);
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
            const auto libelle = texte(ligne, "libelle");
            const auto montant = entier(ligne, "montant");
            const auto devise = texte(ligne, "devise");
            coutPrevu += versPrincipale(montant, devise, taux);
            prevues.push_back(Json{
                { "type", "charge" }, { "libelle", libelle }, { "montant", montant }, { "devise", devise } });
        } else {
            throw Refus{ "donnees_invalides", "Ligne de lot inconnue : " + type };
        }
    }
    char numero[16];
    std::snprintf(numero, sizeof numero, "LOT-%06d", ++m_numeroLot);
    publierLot(id,
        Json{ { "numero", numero },
            { "agence_id", agence },
            { "produit",
                Json{ { "id", produit }, { "nom", champ(*article, "nom") }, { "unite_base", champ(*article, "unite_base") } } },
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

void EntrepriseDemo::lotStatut(const Json &p, const std::string &de, const std::string &vers)
{
    const auto id = texte(p, "id");
    const Json *lot = trouver("lot", id);
    if (!lot)
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    const auto statut = champ(*lot, "statut").get<std::string>();
    if ((!de.empty() && statut != de) || statut == "cloture" || statut == "annule")
        throw Refus{ "statut_lot", "Ce lot ne peut pas passer de « " + statut + " » à « " + vers + " »." };
    Json copie = *lot;
    copie["statut"] = vers;
    publierLot(id, std::move(copie));
}

void EntrepriseDemo::lotConsommer(const Json &p)
{
    texte(p, "id");
    const auto lotId = texte(p, "lot_id");
    const auto agence = texte(p, "agence_id");
    const Json *lot = trouver("lot", lotId);
    if (!lot)
        throw Refus{ "lot_inconnu", "Lot inconnu." };
    if (champ(*lot, "statut") == "cloture" || champ(*lot, "statut") == "annule")
        throw Refus{ "statut_lot", "Ce lot est terminé." };
    const auto maintenant = maintenantIso();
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
        const auto unites = q * facteur(conditionnement);
        sorties.emplace_back(article, unites);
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
    Json copie = *lot;
    for (auto &consommation : consommations)
        copie["consommations"].push_back(std::move(consommation));
    publierLot(lotId, std::move(copie));
}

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
    if (champ(*lot, "statut") == "cloture" || champ(*lot, "statut") == "annule")
        throw Refus{ "statut_lot", "Ce lot est déjà terminé." };
    if (obtenue <= 0)
        throw Refus{ "donnees_invalides", "La quantité obtenue doit être positive." };
    std::int64_t charges = 0;
    Json listeCharges = Json::array();
    for (const auto &charge : liste(p, "charges")) {
        const auto libelle = texte(charge, "libelle");
        const auto montant = entier(charge, "montant");
        const auto devise = texte(charge, "devise");
        charges += versPrincipale(montant, devise, taux);
        listeCharges.push_back(Json{ { "libelle", libelle }, { "montant", montant }, { "devise", devise } });
    }
    bougerStock(agence, produit, obtenue * facteur(conditionnement), "entree_production", maintenantIso());
    Json copie = *lot;
    copie["statut"] = "cloture";
    copie["quantite_obtenue"] = DecimalTexte::ecrire(obtenue);
    copie["conditionnement_id"] = conditionnement ? Json(*conditionnement) : copie["conditionnement_id"];
    copie["pertes"] = pertes ? Json(*pertes) : Json(nullptr);
    copie["charges"] = std::move(listeCharges);
    copie["charges_principal"] = charges;
    publierLot(id, std::move(copie));
}

Json EntrepriseDemo::nomArticle(const std::string &articleId) const
{
    const Json *article = trouver("article", articleId);
    return article ? champ(*article, "nom") : Json(nullptr);
}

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
    const auto valeur = [&](const Json &ligne, const Json &taux) -> std::optional<std::int64_t> {
        if (champ(ligne, "article_id") != articleId || !champ(ligne, "prix_unitaire").is_number_integer())
            return std::nullopt;
        const auto unite = champ(ligne, "conditionnement_id").is_string()
            ? std::optional(champ(ligne, "conditionnement_id").get<std::string>())
            : std::nullopt;
        const Rationnel parUnite = Rationnel(champ(ligne, "prix_unitaire").get<std::int64_t>()) / facteur(unite);
        return DecimalTexte::convertir(DecimalTexte::arrondir(unites * parUnite),
            champ(ligne, "devise").get<std::string>(),
            m_entreprise["devise_principale"].get<std::string>(),
            taux);
    };
    for (const auto &ligne : champ(lot, "lignes_prevues"))
        if (champ(ligne, "type") == "matiere")
            if (const auto v = valeur(ligne, champ(lot, "taux")))
                return *v;
    std::optional<std::int64_t> dernier;
    std::string date;
    const auto achats = m_entites.find("achat");
    if (achats == m_entites.end())
        return 0;
    for (const auto &[achatId, achat] : achats->second)
        if (champ(achat, "statut") == "validee" && champ(achat, "achete_le").get<std::string>() >= date)
            for (const auto &ligne : champ(achat, "lignes"))
                if (const auto v = valeur(ligne, champ(achat, "taux"))) {
                    dernier = v;
                    date = champ(achat, "achete_le").get<std::string>();
                }
    return dernier.value_or(0);
}

// A purchase linked to a batch changes the batch's linked purchases and totals.
void EntrepriseDemo::rafraichirLot(const Json &achat)
{
    if (!champ(achat, "lot_id").is_string())
        return;
    const auto id = champ(achat, "lot_id").get<std::string>();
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
    lot["unite"] = unite ? nomUnite({}, unite) : Json(nullptr);
    std::int64_t consomme = 0;
    for (const auto &consommation : champ(lot, "consommations"))
        consomme += champ(consommation, "montant_principal").get<std::int64_t>();
    std::int64_t services = 0;
    Json achats = Json::array();
    for (const auto &[achatId, achat] : m_entites["achat"]) {
        if (champ(achat, "lot_id") != id || champ(achat, "statut") != "validee")
            continue;
        std::string produits;
        for (const auto &ligne : champ(achat, "lignes")) {
            const auto article = champ(ligne, "article_id").get<std::string>();
            const Json nom = nomArticle(article);
            if (nom.is_string() && produits.find(nom.get<std::string>()) == std::string::npos)
                produits += (produits.empty() ? "" : ", ") + nom.get<std::string>();
            if (!stockable(article))
                services += versPrincipale(
                    DecimalTexte::arrondir(DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
                        * champ(ligne, "prix_unitaire").get<std::int64_t>()),
                    champ(ligne, "devise").get<std::string>(),
                    champ(achat, "taux"));
        }
        achats.push_back(Json{
            { "numero", champ(achat, "numero") }, { "total_principal", champ(achat, "total_principal") }, { "produits", produits } });
    }
    lot["achats"] = std::move(achats);
    lot["totaux"] = Json{ { "prevu", champ(lot, "cout_prevu") }, { "consomme", consomme }, { "services_achetes", services } };
    if (champ(lot, "statut") == "cloture") {
        const auto total = consomme + services + champ(lot, "charges_principal").get<std::int64_t>();
        const auto unites = DecimalTexte::lire(champ(lot, "quantite_obtenue")).value_or(0) * facteur(unite);
        lot["cout_total_principal"] = total;
        lot["cout_unitaire"] = unites > 0 ? Json(DecimalTexte::ecrire(Rationnel(total) / unites)) : Json(nullptr);
    }
    publier("lot", id, std::move(lot));
}

// ---- Other endpoints ------------------------------------------------------------------------------------------

EntrepriseDemo::Reponse EntrepriseDemo::inscrire(const Json &corps)
{
    static const std::regex codeValide("^[a-z0-9](?:[a-z0-9-]{1,30}[a-z0-9])$");
    Json erreurs = Json::object();
    const auto ajouter = [&erreurs](const char *champ, const char *message) {
        if (!erreurs.contains(champ))
            erreurs[champ] = Json::array({ message });
    };
    const auto code = texteChamp(corps, "code");
    if (!std::regex_match(code, codeValide))
        ajouter("code", "Le code doit compter 3 à 32 lettres minuscules, chiffres ou tirets.");
    else if (code == ServeurLocal::Demo::code
        || std::any_of(
            m_inscriptions.begin(), m_inscriptions.end(), [&code](const Json &e) { return e["code"] == code; }))
        ajouter("code", "Ce code est déjà pris.");
    if (sansEspaces(texteChamp(corps, "nom")).empty())
        ajouter("nom", "Le nom de l'entreprise est obligatoire.");
    if (sansEspaces(texteChamp(corps, "proprietaire_nom")).empty())
        ajouter("proprietaire_nom", "Votre nom est obligatoire.");
    if (texteChamp(corps, "proprietaire_email").find('@') == std::string::npos)
        ajouter("proprietaire_email", "L'adresse e-mail est invalide.");
    if (texteChamp(corps, "proprietaire_mot_de_passe").size() < 8)
        ajouter("proprietaire_mot_de_passe", "Le mot de passe doit compter 8 caractères au moins.");
    const auto type = texteChamp(corps, "type");
    if (type != "production" && type != "achat_vente")
        ajouter("type", "Le type d'activité est invalide.");
    const auto principale = texteChamp(corps, "devise_principale");
    if (!DecimalTexte::decimales(principale))
        ajouter("devise_principale", "La devise principale est invalide.");
    if (corps.is_object() && corps.contains("devise_secondaire") && !corps["devise_secondaire"].is_null()) {
        const auto secondaire = texteChamp(corps, "devise_secondaire");
        if (!DecimalTexte::decimales(secondaire) || secondaire == principale)
            ajouter("devise_secondaire", "La devise secondaire est invalide.");
    }
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    Json entreprise{ { "code", code }, { "nom", sansEspaces(texteChamp(corps, "nom")) }, { "statut", "en_analyse" } };
    m_inscriptions.push_back(entreprise);
    return json(entreprise, 201);
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierEntreprise(const ServeurLocal::RequeteRecue &requete)
{
    static const std::regex hexa("^#[0-9A-Fa-f]{6}$");
    const auto nom = sansEspaces(champForm(requete, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    const auto langue = champForm(requete, "langue");
    if (langue != "fr" && langue != "en" && langue != "sw")
        throw erreurChamp("langue", "La langue est invalide.");
    Json couleurs = Json::array();
    for (int i = 0; aChampForm(requete, "couleurs[" + std::to_string(i) + "]"); ++i) {
        const auto couleur = champForm(requete, "couleurs[" + std::to_string(i) + "]");
        if (!std::regex_match(couleur, hexa))
            throw erreurChamp("couleurs." + std::to_string(i), "La couleur est invalide.");
        couleurs.push_back(couleur);
    }
    if (couleurs.size() < 2 || couleurs.size() > 3)
        throw erreurChamp("couleurs", "Choisissez deux ou trois couleurs.");
    m_entreprise["nom"] = nom;
    m_entreprise["langue"] = langue;
    m_entreprise["theme"]["couleurs"] = couleurs;
    if (champForm(requete, "supprimer_logo") == "1")
        m_entreprise["theme"]["logo"] = nullptr;
    if (const auto *logo = fichierForm(requete, "logo")) {
        const auto extension =
            logo->nomFichier.size() > 4 && logo->nomFichier.substr(logo->nomFichier.size() - 4) == ".png" ? ".png"
                                                                                                          : ".jpg";
        const auto chemin = std::string("logos/") + ServeurLocal::Demo::code + extension;
        m_fichiers[chemin] = logo->contenu;
        m_entreprise["theme"]["logo"] = chemin;
    }
    return json(entrepriseCarte());
}

EntrepriseDemo::Reponse EntrepriseDemo::enregistrerArticle(
    const ServeurLocal::RequeteRecue &requete, const std::string &idDonne, const Utilisateur &u)
{
    const bool edition = !idDonne.empty();
    if (edition && !trouver("article", idDonne))
        throw erreur(404, "Article introuvable.");
    if (edition && champForm(requete, "_method") != "PUT")
        throw erreur(405, "Méthode non permise.");
    const auto nom = sansEspaces(champForm(requete, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    const auto categorie = champForm(requete, "categorie_id");
    if (!categorie.empty() && !trouver("categorie", categorie))
        throw erreurChamp("categorie_id", "Catégorie inconnue.");
    const auto seuil = champForm(requete, "seuil_alerte");
    if (!seuil.empty() && !DecimalTexte::lireTexte(seuil))
        throw erreurChamp("seuil_alerte", "Le seuil est invalide.");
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
    Json article = edition ? *trouver("article", id) : Json::object();
    if (!edition) {
        const auto nature = champForm(requete, "nature");
        if (nature != "marchandise" && nature != "produit_fini" && nature != "matiere" && nature != "service")
            throw erreurChamp("nature", "La nature est invalide.");
        const auto unite = sansEspaces(champForm(requete, "unite_base"));
        if (unite.empty())
            throw erreurChamp("unite_base", "L'unité de base est obligatoire.");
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
    std::optional<std::pair<std::int64_t, std::string>> nouveauPrix;
    std::string conditionnementPrix;
    if (edition && aChampForm(requete, "prix[0][conditionnement_id]")) {
        const auto d = droits(u);
        if (std::find(d.begin(), d.end(), "modifier_prix") == d.end())
            throw erreur(403, "Action non autorisée.");
        conditionnementPrix = champForm(requete, "prix[0][conditionnement_id]");
        const Json *c = trouver("conditionnement", conditionnementPrix);
        if (!c || champ(*c, "article_id") != id)
            throw erreurChamp("prix.0.conditionnement_id", "Conditionnement inconnu.");
        nouveauPrix = lirePrix("prix[0][prix_vente]", "prix[0][devise_prix]");
    }
    struct Autre {
        std::string nom;
        std::string facteur;
        std::optional<std::pair<std::int64_t, std::string>> prix;
    };
    std::vector<Autre> autres;
    for (int j = 0; aChampForm(requete, "conditionnements[" + std::to_string(j) + "][nom]"); ++j) {
        const auto prefixe = "conditionnements[" + std::to_string(j) + "]";
        const auto nomC = sansEspaces(champForm(requete, prefixe + "[nom]"));
        const auto facteurC = DecimalTexte::lireTexte(champForm(requete, prefixe + "[facteur]"));
        if (nomC.empty() || !facteurC || *facteurC <= 0)
            throw erreurChamp("conditionnements." + std::to_string(j), "Le conditionnement est invalide.");
        autres.push_back(
            { nomC, DecimalTexte::ecrire(*facteurC), lirePrix(prefixe + "[prix_vente]", prefixe + "[devise_prix]") });
    }
    const auto *photo = fichierForm(requete, "photo");

    article["nom"] = nom;
    article["reference"] = aChampForm(requete, "reference") && !champForm(requete, "reference").empty()
        ? Json(champForm(requete, "reference"))
        : Json(nullptr);
    article["categorie_id"] = categorie.empty() ? Json(nullptr) : Json(categorie);
    article["seuil_alerte"] =
        seuil.empty() ? Json(nullptr) : Json(DecimalTexte::ecrire(*DecimalTexte::lireTexte(seuil)));
    if (photo) {
        const auto chemin = "articles/" + id + ".jpg";
        m_fichiers[chemin] = photo->contenu;
        article["photo"] = chemin;
    }
    publier("article", id, article);

    std::map<std::string, std::string> existants; // name -> id of the packagings other than the base unit
    std::string baseId;
    for (const auto &[cid, c] : m_entites["conditionnement"])
        if (champ(c, "article_id") == id) {
            if (champ(c, "est_unite_base") == true)
                baseId = cid;
            else
                existants[champ(c, "nom").get<std::string>()] = cid;
        }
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
        Json c = *trouver("conditionnement", conditionnementPrix);
        c["prix_vente"] = nouveauPrix ? Json(nouveauPrix->first) : Json(nullptr);
        c["devise_prix"] = nouveauPrix ? Json(nouveauPrix->second) : Json(nullptr);
        publier("conditionnement", conditionnementPrix, std::move(c));
    }
    // The form sends only the packagings added by the user (and a row named like an existing one updates it);
    // the ones it shows read-only stay as they are.
    for (const auto &autre : autres) {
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
    Json reponse = article;
    reponse["id"] = id;
    return json(reponse, edition ? 200 : 201);
}

EntrepriseDemo::Reponse EntrepriseDemo::ajuster(const Json &corps)
{
    const auto agence = texteChamp(corps, "agence_id");
    const auto article = texteChamp(corps, "article_id");
    const auto motif = texteChamp(corps, "motif");
    const auto q = corps.is_object() && corps.contains("quantite") && corps["quantite"].is_string()
        ? DecimalTexte::lireTexte(corps["quantite"].get<std::string>())
        : std::nullopt;
    if (!trouver("agence", agence))
        throw erreurChamp("agence_id", "Agence inconnue.");
    if (!trouver("article", article))
        throw erreurChamp("article_id", "Article inconnu.");
    if (!q || *q == 0)
        throw erreurChamp("quantite", "La quantité est invalide.");
    static const std::set<std::string> motifs{ "inventaire", "casse", "perte", "peremption", "correction" };
    if (!motifs.count(motif))
        throw erreurChamp("motif", "Le motif est invalide.");
    bougerStock(agence, article, *q, "ajustement", maintenantIso());
    return json(Json{ { "agence_id", agence }, { "article_id", article }, { "quantite", stock(agence, article) } });
}

EntrepriseDemo::Reponse EntrepriseDemo::mouvements(const ServeurLocal::RequeteRecue &requete, bool exporter)
{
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
    static const std::regex jour(R"(^\d{4}-\d{2}-\d{2}$)");
    if ((!du.empty() && !std::regex_match(du, jour)) || (!au.empty() && !std::regex_match(au, jour)))
        throw erreurChamp("du", "La période est invalide.");
    std::vector<Json> choisis;
    Rationnel entrees = 0;
    Rationnel sorties = 0;
    for (auto it = m_mouvements.rbegin(); it != m_mouvements.rend(); ++it) {
        const auto &m = *it;
        const auto jourM = champ(m, "date").get<std::string>().substr(0, 10);
        if ((!article.empty() && champ(m, "article_id") != article) || (!du.empty() && jourM < du)
            || (!au.empty() && jourM > au))
            continue;
        const bool entree = champ(m, "sens") == "entree";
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
    const auto page = DecimalTexte::lireTexte(pageTexte);
    if (!page || *page < 1 || boost::multiprecision::denominator(*page) != 1)
        throw erreurChamp("page", "La page est invalide.");
    constexpr std::size_t parPage = 20;
    const auto numero = static_cast<std::size_t>(DecimalTexte::arrondir(*page));
    Json data = Json::array();
    for (std::size_t i = (numero - 1) * parPage; i < choisis.size() && i < numero * parPage; ++i)
        data.push_back(choisis[i]);
    const bool encore = numero * parPage < choisis.size();
    return json(Json{ { "current_page", numero },
        { "data", data },
        { "next_page_url",
            encore ? Json(m_origine + "/api/v1/mouvements?type=" + type + "&page=" + std::to_string(numero + 1))
                   : Json(nullptr) },
        { "totaux",
            Json{ { "entrees", DecimalTexte::ecrire(entrees) }, { "sorties", DecimalTexte::ecrire(sorties) } } } });
}

EntrepriseDemo::Reponse EntrepriseDemo::statistiques(const ServeurLocal::RequeteRecue &requete)
{
    std::vector<int> annees;
    for (const auto &texteAnnee : requete.parametre("annees[]")) {
        const auto annee = DecimalTexte::lireTexte(texteAnnee);
        if (!annee || boost::multiprecision::denominator(*annee) != 1 || *annee < 2000 || *annee > 2100)
            throw erreurChamp("annees", "Année invalide.");
        annees.push_back(static_cast<int>(DecimalTexte::arrondir(*annee)));
    }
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
    for (const auto &[id, vente] : m_entites["vente"]) {
        if (champ(vente, "statut") != "validee")
            continue;
        const auto le = champ(vente, "vendu_le").get<std::string>();
        const int annee = std::stoi(le.substr(0, 4));
        const int m = std::stoi(le.substr(5, 2));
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
            const Json *categorie = article && champ(*article, "categorie_id").is_string()
                ? trouver("categorie", champ(*article, "categorie_id").get<std::string>())
                : nullptr;
            parCategorie[categorie ? champ(*categorie, "nom").get<std::string>() : "Sans catégorie"] += montant;
            auto &cumul = parArticle[champ(ligne, "article_id").get<std::string>()];
            cumul.first += DecimalTexte::lire(champ(ligne, "quantite")).value_or(0)
                * facteur(champ(ligne, "conditionnement_id").get<std::string>());
            cumul.second += montant;
        }
    }
    Json resultat{ { "par_mois", Json::array() }, { "par_categorie", Json::array() }, { "meilleurs", Json::array() } };
    for (const int annee : annees)
        for (int m = du; m <= au; ++m)
            resultat["par_mois"].push_back(
                Json{ { "annee", annee }, { "mois", m }, { "chiffre_affaires", parMois[{ annee, m }] } });
    for (const auto &[nom, montant] : parCategorie)
        resultat["par_categorie"].push_back(Json{ { "categorie", nom }, { "chiffre_affaires", montant } });
    std::vector<std::pair<std::string, std::pair<Rationnel, std::int64_t>>> classes(
        parArticle.begin(), parArticle.end());
    std::stable_sort(
        classes.begin(), classes.end(), [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
    for (std::size_t i = 0; i < classes.size() && i < 5; ++i) {
        const Json *article = trouver("article", classes[i].first);
        resultat["meilleurs"].push_back(Json{ { "article", article ? champ(*article, "nom") : Json(nullptr) },
            { "photo", article ? champ(*article, "photo") : Json(nullptr) },
            { "quantite", DecimalTexte::ecrire(classes[i].second.first) },
            { "chiffre_affaires", classes[i].second.second } });
    }
    // Stock valued at the base unit's selling price.
    std::int64_t valeur = 0;
    for (const auto &[cle, solde] : m_entites["stock_solde"])
        for (const auto &[cid, c] : m_entites["conditionnement"])
            if (champ(c, "article_id") == champ(solde, "article_id") && champ(c, "est_unite_base") == true
                && champ(c, "prix_vente").is_number_integer()) {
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
    return json(
        Json::array({ Json{ { "entreprise", Json{ { "code", m_entreprise["code"] }, { "nom", m_entreprise["nom"] } } },
            { "devise_principale", principale },
            { "ventes_jour_principal", jour },
            { "ventes_mois_principal", mois },
            { "creances", creances },
            { "dettes", dettes },
            { "alertes_ouvertes", alertes == m_entites.end() ? 0 : alertes->second.size() } } }));
}

EntrepriseDemo::Reponse EntrepriseDemo::saisirTaux(const Json &corps)
{
    const auto base = texteChamp(corps, "devise_base");
    const auto cotee = texteChamp(corps, "devise_cotee");
    const std::string principale = m_entreprise["devise_principale"];
    const std::string secondaire =
        m_entreprise["devise_secondaire"].is_string() ? m_entreprise["devise_secondaire"].get<std::string>() : "";
    const bool paire = (base == principale && cotee == secondaire) || (base == secondaire && cotee == principale);
    if (secondaire.empty() || !paire)
        throw erreurChamp("devise_base", "Les devises ne sont pas celles de l'entreprise.");
    const auto valeur = corps.is_object() && corps.contains("taux") && corps["taux"].is_string()
        ? DecimalTexte::lireTexte(corps["taux"].get<std::string>())
        : std::nullopt;
    if (!valeur || *valeur <= 0)
        throw erreurChamp("taux", "Le taux doit être un nombre positif.");
    Json taux{ { "devise_base", base },
        { "devise_cotee", cotee },
        { "taux", DecimalTexte::ecrire(*valeur) },
        { "saisi_le", maintenantIso() } };
    publier("taux", "courant", taux);
    return json(taux, 201);
}

EntrepriseDemo::Reponse EntrepriseDemo::utilisateurs(const Utilisateur &moi) const
{
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    static const std::map<std::string, std::string> roles{
        { "proprietaire", "Propriétaire" }, { "gerant", "Gérant" }, { "caissier", "Caissier" }
    };
    Json liste = Json::array();
    for (const auto &u : m_utilisateurs) {
        if (u.retire)
            continue;
        liste.push_back(Json{ { "id", u.id },
            { "nom", u.nom },
            { "email", u.email },
            { "identifiant", u.identifiant != u.email ? Json(u.identifiant) : Json(nullptr) },
            { "role", Json{ { "id", u.roleId }, { "nom", roles.at(u.roleId) } } },
            { "agences", u.agences.empty() ? Json(nullptr) : Json(u.agences) },
            { "modifiable", !(u.roleId == "proprietaire" && proprietaires <= 1) },
            { "moi", u.id == moi.id } });
    }
    Json agences = Json::array();
    for (const auto &[id, agence] : m_entites.at("agence"))
        agences.push_back(Json{ { "id", id }, { "nom", champ(agence, "nom") } });
    return json(Json{ { "utilisateurs", liste },
        { "roles",
            Json::array({ Json{ { "id", "proprietaire" }, { "nom", "Propriétaire" } },
                Json{ { "id", "gerant" }, { "nom", "Gérant" } },
                Json{ { "id", "caissier" }, { "nom", "Caissier" } } }) },
        { "agences", agences } });
}

EntrepriseDemo::Reponse EntrepriseDemo::ajouterUtilisateur(const Json &corps)
{
    Json erreurs = Json::object();
    const auto nom = sansEspaces(texteChamp(corps, "nom"));
    const auto email = sansEspaces(texteChamp(corps, "email"));
    if (nom.empty())
        erreurs["nom"] = Json::array({ "Le nom est obligatoire." });
    if (email.find('@') == std::string::npos)
        erreurs["email"] = Json::array({ "L'adresse e-mail est invalide." });
    else if (std::any_of(m_utilisateurs.begin(), m_utilisateurs.end(), [&email](const Utilisateur &u) {
                 return !u.retire && u.email == email;
             }))
        erreurs["email"] = Json::array({ "Cette personne fait déjà partie de l'équipe." });
    const auto motDePasse = texteChamp(corps, "mot_de_passe");
    if (corps.is_object() && corps.contains("mot_de_passe") && !corps["mot_de_passe"].is_null()
        && motDePasse.size() < 8)
        erreurs["mot_de_passe"] = Json::array({ "Le mot de passe doit compter 8 caractères au moins." });
    const auto role = texteChamp(corps, "role_id");
    if (role != "proprietaire" && role != "gerant" && role != "caissier")
        erreurs["role_id"] = Json::array({ "Le rôle est invalide." });
    std::vector<std::string> agences;
    if (corps.is_object() && corps.contains("agences") && corps["agences"].is_array())
        for (const auto &a : corps["agences"]) {
            if (!a.is_string() || !trouver("agence", a.get<std::string>()))
                erreurs["agences"] = Json::array({ "Agence inconnue." });
            else
                agences.push_back(a.get<std::string>());
        }
    if (!erreurs.empty())
        return json(Json{ { "message", erreurs.begin().value()[0] }, { "errors", erreurs } }, 422);
    const auto identifiant = texteChamp(corps, "identifiant");
    Utilisateur u{ nouvelId(),
        nom,
        email,
        identifiant.empty() ? email : identifiant,
        motDePasse,
        "jeton-" + nouvelId(),
        role,
        agences,
        false };
    m_utilisateurs.push_back(u);
    return json(Json{ { "id", u.id }, { "nom", u.nom }, { "email", u.email } }, 201);
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierUtilisateur(const std::string &id, const Json &corps)
{
    auto it = std::find_if(
        m_utilisateurs.begin(), m_utilisateurs.end(), [&id](const Utilisateur &u) { return !u.retire && u.id == id; });
    if (it == m_utilisateurs.end())
        throw erreur(404, "Utilisateur introuvable.");
    const auto role = texteChamp(corps, "role_id");
    if (role != "proprietaire" && role != "gerant" && role != "caissier")
        throw erreurChamp("role_id", "Le rôle est invalide.");
    std::vector<std::string> agences;
    if (corps.is_object() && corps.contains("agences") && corps["agences"].is_array())
        for (const auto &a : corps["agences"]) {
            if (!a.is_string() || !trouver("agence", a.get<std::string>()))
                throw erreurChamp("agences", "Agence inconnue.");
            agences.push_back(a.get<std::string>());
        }
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    if (it->roleId == "proprietaire" && role != "proprietaire" && proprietaires <= 1)
        throw erreur(422, "Dernier propriétaire : ni modifiable ni retirable.");
    it->roleId = role;
    it->agences = agences;
    return json(Json{ { "id", it->id }, { "role_id", role }, { "agences", agences } });
}

EntrepriseDemo::Reponse EntrepriseDemo::retirerUtilisateur(const std::string &id, const Utilisateur &moi)
{
    auto it = std::find_if(
        m_utilisateurs.begin(), m_utilisateurs.end(), [&id](const Utilisateur &u) { return !u.retire && u.id == id; });
    if (it == m_utilisateurs.end())
        throw erreur(404, "Utilisateur introuvable.");
    const auto proprietaires = std::count_if(m_utilisateurs.begin(), m_utilisateurs.end(), [](const Utilisateur &u) {
        return !u.retire && u.roleId == "proprietaire";
    });
    if (it->id == moi.id || (it->roleId == "proprietaire" && proprietaires <= 1))
        throw erreur(422, "Dernier propriétaire : ni modifiable ni retirable.");
    it->retire = true;
    return json(Json{ { "message", "Utilisateur retiré." } });
}

EntrepriseDemo::Reponse EntrepriseDemo::categorie(const std::string &methode, const std::string &id, const Json &corps)
{
    if (!id.empty() && !trouver("categorie", id))
        throw erreur(404, "Catégorie introuvable.");
    if (methode == "DELETE") {
        retirer("categorie", id);
        for (auto [articleId, article] : m_entites["article"]) // copies: publier changes the table
            if (article["categorie_id"] == id) {
                article["categorie_id"] = nullptr;
                publier("article", articleId, article);
            }
        return json(Json{ { "message", "Catégorie supprimée." } });
    }
    const auto nom = sansEspaces(texteChamp(corps, "nom"));
    if (nom.empty())
        throw erreurChamp("nom", "Le nom est obligatoire.");
    for (const auto &[autreId, autre] : m_entites["categorie"])
        if (autreId != id && champ(autre, "nom") == nom)
            throw erreurChamp("nom", "Cette catégorie existe déjà.");
    const auto cle = id.empty() ? nouvelId() : id;
    publier("categorie", cle, Json{ { "nom", nom } });
    return json(Json{ { "id", cle }, { "nom", nom } }, id.empty() ? 201 : 200);
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierAchat(const std::string &id, const Json &corps, const Utilisateur &u)
{
    const Json *ancien = trouver("achat", id);
    if (!ancien)
        throw erreur(404, "Achat introuvable.");
    const auto d = droits(u);
    const bool autre = champ(*ancien, "achete_par") != u.id;
    if (std::find(d.begin(), d.end(), "acheter") == d.end()
        || (autre && std::find(d.begin(), d.end(), "corriger_achats") == d.end()))
        throw erreur(403, "Action non autorisée.");
    if (champ(*ancien, "statut") != "validee")
        throw erreur(422, "Cet achat est annulé.");
    Json avant = *ancien;
    Json nouveau = construireAchat(id, corps, avant, avant["achete_par"].get<std::string>());
    effetsAchat(avant, -1);
    effetsAchat(nouveau, 1);
    publier("achat", id, nouveau);
    rafraichirLot(avant);
    if (champ(nouveau, "lot_id") != champ(avant, "lot_id"))
        rafraichirLot(nouveau);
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
    if (champ(*ancien, "statut") != "validee")
        throw erreur(422, "Cet achat est déjà annulé.");
    Json achat = *ancien;
    effetsAchat(achat, -1);
    achat["statut"] = "annule";
    publier("achat", id, achat);
    rafraichirLot(achat);
    return json(Json{ { "id", id }, { "statut", "annule" } });
}

EntrepriseDemo::Reponse EntrepriseDemo::modifierVente(const std::string &id, const Json &corps, const Utilisateur &u)
{
    const Json *ancienne = trouver("vente", id);
    if (!ancienne)
        throw erreur(404, "Vente introuvable.");
    const auto d = droits(u);
    if (champ(*ancienne, "vendu_par") != u.id && std::find(d.begin(), d.end(), "annuler_vente") == d.end())
        throw erreur(403, "Action non autorisée.");
    if (champ(*ancienne, "statut") != "validee")
        throw erreur(422, "Cette vente est annulée.");
    Json avant = *ancienne;
    Json nouvelle = construireVente(
        id, corps, avant, avant["vendu_par"].is_string() ? avant["vendu_par"].get<std::string>() : u.id);
    effetsVente(avant, -1);
    effetsVente(nouvelle, 1);
    publier("vente", id, nouvelle);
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
    if (champ(*ancienne, "statut") != "validee")
        throw erreur(422, "Cette vente est déjà annulée.");
    Json vente = *ancienne;
    effetsVente(vente, -1);
    vente["statut"] = "annulee";
    publier("vente", id, vente);
    return json(Json{ { "id", id }, { "statut", "annulee" } });
}

// ---- Test controls --------------------------------------------------------------------------------------------

void EntrepriseDemo::definirVerdict(const std::string &operationId, ServeurLocal::Verdict verdict)
{
    m_verdicts[operationId] = std::move(verdict);
}

void EntrepriseDemo::effacerVerdicts()
{
    m_verdicts.clear();
}

void EntrepriseDemo::ajouterChangement(Json changement)
{
    // Kept in the state too when it is well formed, so later answers agree with what was pulled.
    if (changement.is_object() && changement.contains("entite") && changement["entite"].is_string()
        && changement.contains("entite_id") && changement["entite_id"].is_string()) {
        const auto entite = changement["entite"].get<std::string>();
        const auto id = changement["entite_id"].get<std::string>();
        if (changement.value("action", "") == "suppression")
            m_entites[entite].erase(id);
        else if (changement.contains("donnees") && changement["donnees"].is_object())
            m_entites[entite][id] = changement["donnees"];
    }
    m_journal.push_back(std::move(changement));
}

void EntrepriseDemo::changerPrix(const std::string &conditionnementId, std::int64_t prix, const std::string &devise)
{
    const Json *c = trouver("conditionnement", conditionnementId);
    if (!c)
        throw std::invalid_argument("Conditionnement inconnu : " + conditionnementId);
    Json copie = *c;
    copie["prix_vente"] = prix;
    copie["devise_prix"] = devise;
    publier("conditionnement", conditionnementId, std::move(copie));
}

void EntrepriseDemo::changerTaux(const std::string &taux)
{
    const auto valeur = DecimalTexte::lireTexte(taux);
    if (!valeur || *valeur <= 0)
        throw std::invalid_argument("Taux invalide : " + taux);
    publier("taux",
        "courant",
        Json{ { "devise_base", ServeurLocal::Demo::deviseSecondaire },
            { "devise_cotee", ServeurLocal::Demo::devisePrincipale },
            { "taux", DecimalTexte::ecrire(*valeur) },
            { "saisi_le", maintenantIso() } });
}

void EntrepriseDemo::utiliserCurseursTexte(bool texte)
{
    m_curseursTexte = texte;
}

void EntrepriseDemo::revoquerAppareil(const std::string &appareilId)
{
    m_appareilsRevoques.insert(appareilId);
}

void EntrepriseDemo::suspendre(bool suspendue, std::optional<std::string> message)
{
    m_suspendue = suspendue;
    m_messageSuspension = std::move(message);
}

void EntrepriseDemo::definirDomaine(const std::string &domaine)
{
    m_domaine = domaine;
}

std::string EntrepriseDemo::stock(const std::string &agenceId, const std::string &articleId) const
{
    const Json *solde = trouver("stock_solde", agenceId + "|" + articleId);
    return solde ? champ(*solde, "quantite").get<std::string>() : "0";
}

std::int64_t EntrepriseDemo::detteClient(const std::string &clientId) const
{
    const Json *client = trouver("client", clientId);
    if (!client)
        throw std::invalid_argument("Client inconnu : " + clientId);
    return client->value("solde_du", std::int64_t{ 0 });
}

bool EntrepriseDemo::operationAppliquee(const std::string &operationId) const
{
    return m_appliquees.count(operationId) > 0;
}

EntrepriseDemo::Json EntrepriseDemo::etat() const
{
    Json resultat = Json::object();
    for (const auto &[entite, lignes] : m_entites) {
        Json table = Json::object();
        for (const auto &[id, donnees] : lignes)
            table[id] = donnees;
        resultat[entite] = std::move(table);
    }
    resultat["entreprise"] = m_entreprise;
    resultat["mouvements"] = m_mouvements;
    return resultat;
}
