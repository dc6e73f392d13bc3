// The demo company's records and the controls tests drive it with.
#include "OutilsDemo.h"

using namespace demo;

// An empty clock is replaced by the system clock, so m_horloge can be called without a test. semer
// runs last, once the origin, the clock and the domain are set.
EntrepriseDemo::EntrepriseDemo(std::string origine, ServeurLocal::Horloge horloge)
    : m_origine(std::move(origine))
    , m_horloge(horloge ? std::move(horloge) : [] { return std::chrono::system_clock::now(); })
    , m_domaine(ServeurLocal::Demo::domaine)
{
    semer();
}

// The time comes from the injected clock, so a caller that supplies a fixed one gets repeatable
// dates.
std::string EntrepriseDemo::maintenantIso() const
{
    return iso(m_horloge());
}

void EntrepriseDemo::definirOrigine(std::string origine)
{
    m_origine = std::move(origine);
}

// Replaces the whole row and adds the same data to the journal, which keeps the two in step.
// Callers changing one field must start from a copy of the row. The table is filled first because
// the data is then moved into the journal.
void EntrepriseDemo::publier(const std::string &entite, const std::string &id, Json donnees)
{
    m_entites[entite][id] = donnees;
    m_journal.push_back(
        Json{ { "entite", entite }, { "entite_id", id }, { "action", "upsert" }, { "donnees", std::move(donnees) } });
}

// The deletion is journaled even when the id was not in the table.
void EntrepriseDemo::retirer(const std::string &entite, const std::string &id)
{
    m_entites[entite].erase(id);
    m_journal.push_back(
        Json{ { "entite", entite }, { "entite_id", id }, { "action", "suppression" }, { "donnees", Json::object() } });
}

// Looks up with find so that a read never creates an empty table. The pointer leads into the table
// itself: publishing the same id changes what it shows, and removing the row leaves it dangling.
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
    // The same key format is used by stock, so both must change together.
    const std::string cle = agenceId + "|" + articleId;
    Rationnel actuel = 0;
    // A first movement finds no row, starts from 0 and creates it.
    if (const Json *solde = trouver("stock_solde", cle))
        actuel = DecimalTexte::lire(champ(*solde, "quantite")).value_or(0);
    publier("stock_solde",
        cle,
        Json{ { "agence_id", agenceId },
            { "article_id", articleId },
            { "quantite", DecimalTexte::ecrire(actuel + delta) } });
    // The name is copied into the movement, so renaming the article later does not alter its
    // history.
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

// A positive delta raises what the client owes. An unknown client is ignored here, whereas
// detteClient throws for one.
void EntrepriseDemo::changerDette(const std::string &clientId, std::int64_t delta)
{
    const Json *client = trouver("client", clientId);
    if (!client || delta == 0)
        return;
    Json copie = *client;
    copie["solde_du"] = copie.value("solde_du", std::int64_t{ 0 }) + delta;
    publier("client", clientId, std::move(copie));
}

// Falls back to 1, the factor of a base unit, when there is no packaging, it is unknown, or its
// factor cannot be read.
EntrepriseDemo::Rationnel EntrepriseDemo::facteur(const std::optional<std::string> &conditionnementId) const
{
    if (!conditionnementId)
        return 1;
    const Json *c = trouver("conditionnement", *conditionnementId);
    return c ? DecimalTexte::lire(champ(*c, "facteur")).value_or(1) : Rationnel(1);
}

// Only a known article of nature service is excluded; an unknown id counts as stockable.
bool EntrepriseDemo::stockable(const std::string &articleId) const
{
    const Json *article = trouver("article", articleId);
    return !article || champ(*article, "nature") != "service";
}

// Any role other than these two gets an empty list, so a right looked up in it is denied.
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

// Null stands for no rate; convertir then gives nothing unless both currencies are the same.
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

// An amount already in the main currency passes even with a null rate. Otherwise a rate that does
// not link the two currencies raises Refus, so no unconverted amount is returned.
std::int64_t EntrepriseDemo::versPrincipale(std::int64_t montant, const std::string &devise, const Json &taux) const
{
    const auto principale = m_entreprise["devise_principale"].get<std::string>();
    const auto resultat = DecimalTexte::convertir(montant, devise, principale, taux);
    if (!resultat)
        throw Refus{ "devise_invalide", "Le taux ne permet pas de convertir " + devise + " en " + principale + "." };
    return *resultat;
}

// A second verdict for the same operation replaces the first.
void EntrepriseDemo::definirVerdict(const std::string &operationId, ServeurLocal::Verdict verdict)
{
    m_verdicts[operationId] = std::move(verdict);
}

void EntrepriseDemo::effacerVerdicts()
{
    m_verdicts.clear();
}

// The change is journaled as given, even when malformed, whereas publier builds its own entries.
void EntrepriseDemo::ajouterChangement(Json changement)
{
    // Kept in the state too when it is well formed, so later answers agree with what was pulled.
    if (changement.is_object() && changement.contains("entite") && changement["entite"].is_string()
        && changement.contains("entite_id") && changement["entite_id"].is_string()) {
        const auto entite = changement["entite"].get<std::string>();
        const auto id = changement["entite_id"].get<std::string>();
        // A missing action is treated as an update, which touches the table only if donnees is an
        // object.
        if (changement.value("action", "") == "suppression")
            m_entites[entite].erase(id);
        else if (changement.contains("donnees") && changement["donnees"].is_object())
            m_entites[entite][id] = changement["donnees"];
    }
    m_journal.push_back(std::move(changement));
}

// Goes through publier, so the new price also reaches the journal. An unknown packaging raises
// invalid_argument, not an HTTP refusal.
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

// The rate is the amount of main currency for one unit of the secondary one. There is a single
// row, courant, so a new rate replaces the old one and past rates remain only in the journal.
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

// The message is replaced on each call, so calling without one clears the previous text.
void EntrepriseDemo::suspendre(bool suspendue, std::optional<std::string> message)
{
    m_suspendue = suspendue;
    m_messageSuspension = std::move(message);
}

void EntrepriseDemo::definirDomaine(const std::string &domaine)
{
    m_domaine = domaine;
}

// Returns decimal text, with "0" when the article has never moved in that agency, in the form
// ecrire gives.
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

// Builds a detached copy, entity then id then record, that later changes do not affect.
EntrepriseDemo::Json EntrepriseDemo::tables() const
{
    Json resultat = Json::object();
    for (const auto &[entite, lignes] : m_entites) {
        Json table = Json::object();
        for (const auto &[id, donnees] : lignes)
            table[id] = donnees;
        resultat[entite] = std::move(table);
    }
    return resultat;
}

// The company and the movements live outside the entity tables, so they are added under their own
// keys and would replace a table of the same name.
EntrepriseDemo::Json EntrepriseDemo::etat() const
{
    Json resultat = tables();
    resultat["entreprise"] = m_entreprise;
    resultat["mouvements"] = m_mouvements;
    return resultat;
}
