#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DecimalTexte.h"
#include "ServeurLocal.h"

#include <nlohmann/json.hpp>

// The demo company kept by the local server: its records, its change journal (what pulls return) and the logic
// of every endpoint. Not thread-safe: ServeurLocal serialises every call under its own lock.
class EntrepriseDemo final
{
public:
    using Json = nlohmann::ordered_json;
    using Rationnel = DecimalTexte::Rationnel;

    struct Reponse {
        int statut = 200;
        Json json;
        std::optional<std::string> octets; // a raw body instead of JSON
        std::string typeContenu;
    };

    EntrepriseDemo(std::string origine, ServeurLocal::Horloge horloge);

    // Everything a restart must find again (not the scripted verdicts), as one JSON document.
    [[nodiscard]] Json sauvegarde() const;
    // Takes the company back from a sauvegarde(); throws std::runtime_error, changing nothing, on any other document.
    void restaurer(const Json &sauvegarde);
    void definirOrigine(std::string origine);

    // Answers one request; the path is the whole path ("/api/v1/moi", "/storage/x.jpg").
    Reponse traiter(const ServeurLocal::RequeteRecue &requete);

    void definirVerdict(const std::string &operationId, ServeurLocal::Verdict verdict);
    void effacerVerdicts();
    void ajouterChangement(Json changement);
    void changerPrix(const std::string &conditionnementId, std::int64_t prix, const std::string &devise);
    void changerTaux(const std::string &taux);
    void utiliserCurseursTexte(bool texte);
    void revoquerAppareil(const std::string &appareilId);
    void suspendre(bool suspendue, std::optional<std::string> message);
    void definirDomaine(const std::string &domaine);

    [[nodiscard]] std::string stock(const std::string &agenceId, const std::string &articleId) const;
    [[nodiscard]] std::int64_t detteClient(const std::string &clientId) const;
    [[nodiscard]] bool operationAppliquee(const std::string &operationId) const;
    [[nodiscard]] Json etat() const;

private:
    struct Utilisateur {
        std::string id;
        std::string nom;
        std::string email;
        std::string identifiant;
        std::string motDePasse;
        std::string jeton;
        std::string roleId;
        std::vector<std::string> agences; // empty: every agency
        bool retire = false;
    };

    void semer();
    [[nodiscard]] std::string maintenantIso() const;
    [[nodiscard]] Json tables() const; // the records by kind and id
    void publier(const std::string &entite, const std::string &id, Json donnees);
    void retirer(const std::string &entite, const std::string &id);
    [[nodiscard]] const Json *trouver(const std::string &entite, const std::string &id) const;
    void bougerStock(const std::string &agenceId,
        const std::string &articleId,
        const Rationnel &delta,
        const std::string &type,
        const std::string &date);
    void changerDette(const std::string &clientId, std::int64_t delta);
    [[nodiscard]] Rationnel facteur(const std::optional<std::string> &conditionnementId) const;
    [[nodiscard]] bool stockable(const std::string &articleId) const;
    [[nodiscard]] std::vector<std::string> droits(const Utilisateur &utilisateur) const;
    [[nodiscard]] Json entrepriseCarte() const;
    [[nodiscard]] Json tauxCourant() const;
    [[nodiscard]] Json utilisateurCarte(const Utilisateur &utilisateur) const;
    [[nodiscard]] std::int64_t versPrincipale(std::int64_t montant, const std::string &devise, const Json &taux) const;

    // Requests.
    Reponse authentifier(const ServeurLocal::RequeteRecue &requete, Utilisateur *&utilisateur);
    Reponse connexion(const ServeurLocal::RequeteRecue &requete);
    Reponse moi(const Utilisateur &utilisateur);
    Reponse pousser(const ServeurLocal::RequeteRecue &requete, const Utilisateur &utilisateur);
    Reponse tirer(const ServeurLocal::RequeteRecue &requete);
    Reponse inscrire(const Json &corps);
    Reponse modifierEntreprise(const ServeurLocal::RequeteRecue &requete);
    Reponse enregistrerArticle(const ServeurLocal::RequeteRecue &requete, const std::string &id, const Utilisateur &u);
    Reponse ajuster(const Json &corps);
    Reponse mouvements(const ServeurLocal::RequeteRecue &requete, bool exporter);
    Reponse statistiques(const ServeurLocal::RequeteRecue &requete);
    Reponse tableauProprietaire() const;
    Reponse saisirTaux(const Json &corps);
    Reponse utilisateurs(const Utilisateur &moi) const;
    Reponse ajouterUtilisateur(const Json &corps);
    Reponse modifierUtilisateur(const std::string &id, const Json &corps);
    Reponse retirerUtilisateur(const std::string &id, const Utilisateur &moi);
    Reponse categorie(const std::string &methode, const std::string &id, const Json &corps);
    Reponse modifierAchat(const std::string &id, const Json &corps, const Utilisateur &u);
    Reponse annulerAchat(const std::string &id, const Utilisateur &u);
    Reponse modifierVente(const std::string &id, const Json &corps, const Utilisateur &u);
    Reponse annulerVente(const std::string &id, const Utilisateur &u);

    // Pushed operations: each checks everything before it changes anything, and throws a refusal otherwise.
    void appliquer(const std::string &type, const Json &payload, const Utilisateur &utilisateur);
    void venteCreer(const Json &p, const Utilisateur &u);
    void tiersCreer(const std::string &entite, const Json &p);
    void reglementCreer(const Json &p);
    void achatCreer(const Json &p, const Utilisateur &u);
    void lotCreer(const Json &p);
    void lotStatut(const Json &p, const std::string &de, const std::string &vers);
    void lotConsommer(const Json &p);
    void lotCloturer(const Json &p);
    // Batches as pulled: names, the value of what they consume, and their linked purchases and totals.
    [[nodiscard]] Json nomArticle(const std::string &articleId) const;
    [[nodiscard]] Json nomUnite(
        const std::string &articleId, const std::optional<std::string> &conditionnementId) const;
    [[nodiscard]] std::int64_t valeurMatiere(
        const Json &lot, const std::string &articleId, const Rationnel &unites) const;
    void publierLot(const std::string &id, Json lot);
    void rafraichirLot(const Json &achat);

    // Sales and purchases: effects computed from their stored data, so a correction can undo them exactly.
    struct LigneVerifiee {
        std::string articleId;
        std::optional<std::string> conditionnementId;
        Rationnel quantite;
        std::int64_t prixUnitaire = 0;
        std::string devise;
    };
    Json construireVente(const std::string &id, const Json &p, const Json &base, const std::string &vendeur);
    void effetsVente(const Json &vente, int signe);
    Json construireAchat(const std::string &id, const Json &p, const Json &base, const std::string &acheteur);
    void effetsAchat(const Json &achat, int signe);

    std::string m_origine;
    ServeurLocal::Horloge m_horloge;
    std::string m_domaine;
    std::map<std::string, std::map<std::string, Json>> m_entites; // kind -> id -> data as pulled
    std::vector<Json> m_journal;
    std::vector<Json> m_mouvements;
    std::vector<Utilisateur> m_utilisateurs;
    std::map<std::string, std::string> m_fichiers; // stored path -> bytes
    std::map<std::string, ServeurLocal::Verdict> m_verdicts;
    std::set<std::string> m_appliquees;
    std::set<std::string> m_appareilsRevoques;
    std::map<std::string, std::string> m_prefixes; // user id + device id -> prefix
    std::vector<Json> m_inscriptions;
    Json m_entreprise;
    bool m_suspendue = false;
    std::optional<std::string> m_messageSuspension;
    bool m_curseursTexte = false;
    int m_numeroAchat = 0;
    int m_numeroLot = 0;
};
