#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// A stand-in for the company server, listening on 127.0.0.1 only, on a free port (or a given one), from its own
// threads. It holds one demo company in memory (kept in a file too when given one), applies pushed operations to it,
// serves its changes by cursor and answers every endpoint under "/api/v1/". Tests script the next answers of a route
// and read back every request.
//
// Every public member may be called from any thread while the server runs; the server answers from its own threads.
// Paths given to the scripting and reading members are those after "/api/v1/" ("sync/pull", "achats/a1"); a path
// that starts with "/" is taken whole ("/storage/x.png", "/api/v1/moi").
class ServeurLocal final
{
public:
    using Json = nlohmann::ordered_json;

    // The seeded demo company: its code, users, passwords and bearer tokens are fixed so tests can log in or skip it.
    struct Demo {
        static constexpr const char *code = "demo";
        static constexpr const char *nom = "Boutique Démo";
        static constexpr const char *domaine = "zendaro.example";
        static constexpr const char *devisePrincipale = "CDF";
        static constexpr const char *deviseSecondaire = "USD";
        static constexpr const char *taux = "2800"; // 1 USD is worth 2800 CDF
        static constexpr const char *agence1 = "a0000000-0000-4000-8000-000000000001";
        static constexpr const char *agence2 = "a0000000-0000-4000-8000-000000000002";
        // Owner: every right, both agencies.
        static constexpr const char *proprietaireId = "e0000000-0000-4000-8000-000000000001";
        static constexpr const char *proprietaireIdentifiant = "patron@demo.example";
        static constexpr const char *proprietaireMotDePasse = "patron123";
        static constexpr const char *proprietaireJeton = "jeton-patron-demo";
        // Stock keeper: stock, products, purchases and production rights, both agencies.
        static constexpr const char *gerantId = "e0000000-0000-4000-8000-000000000002";
        static constexpr const char *gerantIdentifiant = "gerant@demo.example";
        static constexpr const char *gerantMotDePasse = "gerant123";
        static constexpr const char *gerantJeton = "jeton-gerant-demo";
        // Cashier: no right beyond selling, first agency only.
        static constexpr const char *caissierId = "e0000000-0000-4000-8000-000000000003";
        static constexpr const char *caissierIdentifiant = "0990000003";
        static constexpr const char *caissierMotDePasse = "caisse123";
        static constexpr const char *caissierJeton = "jeton-caissier-demo";
        // Articles and packagings.
        static constexpr const char *articleSoda = "b0000000-0000-4000-8000-000000000001";
        static constexpr const char *sodaBouteille = "c0000000-0000-4000-8000-000000000011"; // base unit, 1500 CDF
        static constexpr const char *sodaPack6 = "c0000000-0000-4000-8000-000000000012"; // factor 6, 8500 CDF
        static constexpr const char *sodaCasier24 = "c0000000-0000-4000-8000-000000000013"; // factor 24, 12 USD
        static constexpr const char *articleRiz = "b0000000-0000-4000-8000-000000000002";
        static constexpr const char *rizKg = "c0000000-0000-4000-8000-000000000021"; // base unit, 2500 CDF
        static constexpr const char *rizSac25 = "c0000000-0000-4000-8000-000000000022"; // factor 25, 22 USD
        static constexpr const char *articleLivraison = "b0000000-0000-4000-8000-000000000003"; // service
        static constexpr const char *livraisonUnite = "c0000000-0000-4000-8000-000000000031";
        static constexpr const char *articlePain = "b0000000-0000-4000-8000-000000000004"; // workshop product
        static constexpr const char *painPiece = "c0000000-0000-4000-8000-000000000041";
        static constexpr const char *painPanier10 = "c0000000-0000-4000-8000-000000000042"; // factor 10
        static constexpr const char *articleFarine = "b0000000-0000-4000-8000-000000000005"; // raw material, kg
        static constexpr const char *farineKg = "c0000000-0000-4000-8000-000000000051";
        static constexpr const char *farineSac50 = "c0000000-0000-4000-8000-000000000052"; // factor 50
        static constexpr const char *articleLevure = "b0000000-0000-4000-8000-000000000006"; // raw material, g
        static constexpr const char *levureGramme = "c0000000-0000-4000-8000-000000000061";
        static constexpr const char *categorieBoissons = "ca000000-0000-4000-8000-000000000001";
        static constexpr const char *categorieEpicerie = "ca000000-0000-4000-8000-000000000002";
        static constexpr const char *clientAmina = "d0000000-0000-4000-8000-000000000001"; // owes 12000 CDF
        static constexpr const char *clientBaraka = "d0000000-0000-4000-8000-000000000002"; // owes nothing
        static constexpr const char *fournisseurGros = "f0000000-0000-4000-8000-000000000001";
        static constexpr const char *fournisseurMinoterie = "f0000000-0000-4000-8000-000000000002";
    };

    // A held answer: the request waits in the server until the test calls liberer() (or the server stops).
    class Retenue final
    {
    public:
        Retenue() = default;
        Retenue(const Retenue &) = delete;
        Retenue &operator=(const Retenue &) = delete;

        void liberer();
        // Waits until a request is held here; false when the delay ran out first.
        bool attendreArrivee(std::chrono::milliseconds delai);
        [[nodiscard]] bool arrivee() const;

    private:
        friend class ServeurLocal;
        void retenir();

        mutable std::mutex m_mutex;
        std::condition_variable m_condition;
        bool m_arrivee = false;
        bool m_liberee = false;
    };

    // A body made as it is sent, never held whole by the server: `debut`, then `motif` again and again, `taille`
    // bytes in all; announced by its length when `annoncee`, sent in chunks without a length otherwise. `envoyes`
    // counts the bytes that the connection took, which tells how far the client read.
    struct Flux {
        Flux(std::string debut, std::string motif, std::int64_t taille, bool annoncee);

        const std::string debut;
        const std::string motif;
        const std::int64_t taille;
        const bool annoncee;
        std::atomic<std::int64_t> envoyes = 0;
    };

    // One scripted answer, used by the next request(s) of its method and path (see fois).
    struct Reponse {
        int statut = 200;
        std::optional<Json> json; // a JSON body
        std::optional<std::string> texte; // a raw body, sent with typeContenu
        std::string typeContenu = "text/plain; charset=utf-8";
        std::vector<std::pair<std::string, std::string>> entetes; // extra headers, such as Location
        bool couper = false; // close the connection without sending a byte
        bool normale = false; // answer as the server normally would (after a hold or with extra headers)
        std::shared_ptr<Retenue> retenue; // hold the request until released, then answer
        std::shared_ptr<Flux> flux; // a body made as it is sent, of type typeContenu
        int fois = 1; // how many requests in a row get this answer

        static Reponse erreur(int statut, Json corps);
        static Reponse html(int statut, std::string page);
        // Qt sends a request again, once, when its connection closes before any answer (GET and POST alike), so a
        // test of a Qt client that wants no answer at all drops two requests in a row: coupure(2).
        static Reponse coupure(int fois = 1);
        static Reponse redirection(int statut, std::string adresse);
        static Reponse octets(std::string contenu, std::string typeContenu);
        // Status 200 with that body, of a type the server never compresses (the count stays in bytes as read).
        static Reponse enFlux(std::shared_ptr<Flux> flux);
    };

    // The server's verdict on one pushed operation, used once by the next push that carries that id.
    struct Verdict {
        enum class Genre { accepte, refuse, erreurServeur, omis };
        Genre genre = Genre::accepte;
        Json erreur; // the "erreur" object of a refusal

        static Verdict accepte();
        static Verdict refuse(Json erreur);
        static Verdict erreurServeur(); // refused with the code "erreur_serveur": to be sent again
        static Verdict omis(); // not mentioned in the answer
    };

    // One part of a multipart form, in the order received.
    struct Partie {
        std::string nom;
        std::string nomFichier; // empty for a text field
        std::string typeContenu;
        std::string contenu;
    };

    // One request as it arrived.
    struct RequeteRecue {
        std::string methode;
        std::string chemin; // the whole path, without the query ("/api/v1/sync/pull")
        std::string cible; // the raw request target, query included
        std::vector<std::pair<std::string, std::string>> parametres; // decoded query items, in order, repeats kept
        std::vector<std::pair<std::string, std::string>> entetes; // every header (names as sent)
        std::string corps; // raw body (empty for a multipart form: see parties)
        std::vector<Partie> parties;

        // Value of a header (case-insensitive name), when present.
        [[nodiscard]] std::optional<std::string> entete(const std::string &nom) const;
        // Every value of a query parameter, in order.
        [[nodiscard]] std::vector<std::string> parametre(const std::string &nom) const;
        // The body decoded as JSON (a discarded value when it is not JSON).
        [[nodiscard]] Json json() const;
    };

    // The server's "now": the dates it stamps and the day its reports call today. Called from the server's threads.
    using Horloge = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        int port = 0; // 0 picks a free port
        // Keeps the company across restarts: read at start when the file exists, the seeded company otherwise;
        // written again (whole, then renamed over the old one) after each change and before its answer, so what
        // was answered is kept. Empty: the company lives in memory and each server starts from the seed.
        std::filesystem::path fichierEtat;
        Horloge horloge; // the system clock when empty
    };

    // Starts listening at once on 127.0.0.1. Throws std::runtime_error when it cannot, and when the state file
    // exists but cannot be read as a saved company (the file is left as it is).
    explicit ServeurLocal(int port = 0);
    explicit ServeurLocal(Options options);
    ~ServeurLocal();
    ServeurLocal(const ServeurLocal &) = delete;
    ServeurLocal &operator=(const ServeurLocal &) = delete;

    [[nodiscard]] int port() const;
    [[nodiscard]] std::string origine() const; // "http://127.0.0.1:<port>"

    // Scripting. Answers queue per method and path and are used in order, one per request.
    void scripter(const std::string &methode, const std::string &chemin, Reponse reponse);
    // Holds the next request of that route; once released it gets the server's normal answer.
    std::shared_ptr<Retenue> retenir(const std::string &methode, const std::string &chemin);
    void definirVerdict(const std::string &operationId, Verdict verdict);
    void effacerScripts();

    // Requests received, in arrival order.
    [[nodiscard]] std::vector<RequeteRecue> requetes() const;
    [[nodiscard]] std::vector<RequeteRecue> requetes(const std::string &methode, const std::string &chemin) const;
    [[nodiscard]] std::optional<RequeteRecue> derniere(const std::string &methode, const std::string &chemin) const;
    void effacerRequetes();

    // Server-side changes that the next pull returns.
    void ajouterChangement(Json changement);
    void changerPrix(const std::string &conditionnementId, std::int64_t prix, const std::string &devise);
    void changerTaux(const std::string &taux); // the rate of the main currency per unit of the second one
    // Pull cursors are numbers by default; text cursors ("c" and the number) exercise clients that keep them as text.
    void utiliserCurseursTexte(bool texte);

    // Account states that make the server refuse a logged-in request.
    void revoquerAppareil(const std::string &appareilId); // 401 "appareil_revoque"
    void suspendre(bool suspendue, std::optional<std::string> message = std::nullopt); // 403 "entreprise_suspendue"
    void definirDomaine(const std::string &domaine); // the "domaine" announced by login, profile and configuration

    // The company's state, for assertions.
    [[nodiscard]] std::string stock(const std::string &agenceId, const std::string &articleId) const; // decimal text
    [[nodiscard]] std::int64_t detteClient(const std::string &clientId) const; // minor units of the main currency
    [[nodiscard]] bool operationAppliquee(const std::string &operationId) const;
    [[nodiscard]] Json etat() const; // the whole company as JSON (tables by name)

private:
    class Etat;
    std::unique_ptr<Etat> m_etat;
};
