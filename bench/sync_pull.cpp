// A first synchronisation of 100 000 pulled changes (articles, packagings, balances, customers, sales with their
// lines and payments): through the real engine and applier (pages of 500, one transaction per page, one savepoint
// per change), beside the same rows written by raw prepared SQLite statements in one transaction and in the same
// transaction shape; and the same pull over HTTP from the local company server.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "ServeurLocal.h"
#include "config.h"
#include "donnees/api/ApiSync.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/TransportQt.h"
#include "donnees/base/Base.h"
#include "donnees/base/Conversion.h"
#include "donnees/session/Session.h"
#include "donnees/sync/MoteurSync.h"
#include "donnees/sync/ValeursChangement.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/coeur/FuseauLocal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// changements() builds exactly this many: 5 entries per turn for i below 15,000, then 3 up to
// 20,000, then 2 up to 25,000, so 75,000 + 15,000 + 10,000. No turn from i = 25,000 on adds
// anything, so a larger value here needs wider ranges there or the loop would not end.
constexpr int nombreChangements = 100'000;
// ServeurMemoire turns a cursor into a page index by dividing by this size, and brutMemeForme
// commits once per page: 100,000 / 500 gives 200 pages and 200 transactions.
constexpr int taillePage = 500;

// The envelope that both ServeurMemoire and Brut::ecrire work with: the entity name selects the
// table, and `donnees` carries the columns. `donnees` is taken by value and moved in, so the
// nested sales are not copied again.
Json changement(const char *entite, const std::string &id, Json donnees)
{
    return { { "entite", entite }, { "entite_id", id }, { "action", "upsert" }, { "donnees", std::move(donnees) } };
}

// 25 000 articles, 25 000 packagings, 20 000 balances, 15 000 customers and 15 000 sales of two lines and one
// payment, interleaved as a server journal would mix them.
const std::vector<Json> &changements()
{
    // Built once, on the first call, and shared by the benchmarks as constant data. The benchmarks
    // that time their own loop call changements() beforehand so that this construction stays out
    // of their figures.
    static const std::vector<Json> tous = [] {
        std::vector<Json> v;
        v.reserve(nombreChangements);
        // The size is tested once per turn, so a turn may add up to five entries past the target;
        // the resize below trims such an excess. With the present ranges the total lands exactly
        // on 100,000.
        for (int i = 0; v.size() < size_t(nombreChangements); ++i) {
            const std::string n = std::to_string(i);
            if (i < 25'000) {
                // The stream is not sorted by dependency: the sale made at i = 0 names art-1 and
                // art-2, which come with i = 1 and i = 2.
                v.push_back(changement("article",
                    "art-" + n,
                    { { "nom", "Article " + n },
                        { "reference", "REF-" + n },
                        { "nature", "marchandise" },
                        { "unite_base", "pièce" },
                        { "seuil_alerte", "5" },
                        { "actif", true },
                        { "categorie_id", "cat-1" },
                        { "photo", nullptr } }));
                v.push_back(changement("conditionnement",
                    "cond-" + n,
                    { { "article_id", "art-" + n },
                        { "nom", "Carton" },
                        { "facteur", "12" },
                        { "prix_vente", 1200 + i % 100 },
                        { "devise_prix", "CDF" },
                        { "est_unite_base", false } }));
            }
            if (i < 20'000) {
                // A balance is identified by its agency and article, not by an id of its own,
                // hence the placeholder. The quantity is decimal text: i = 301 gives "1.5".
                v.push_back(changement("stock_solde",
                    "-",
                    { { "agence_id", "ag-1" },
                        { "article_id", "art-" + n },
                        { "quantite", std::to_string(i % 300) + ".5" } }));
            }
            if (i < 15'000) {
                v.push_back(changement("client",
                    "cli-" + n,
                    { { "nom", "Client " + n }, { "telephone", "0990" + n }, { "solde_du", i % 5000 } }));
                // The amounts agree with each other: lines of 1 × 1000 and 2 × 1000 make the total
                // of 3000, and the payment of 2000 leaves 1000 due. The customer was pushed just
                // before, in the same turn.
                v.push_back(changement("vente",
                    "ven-" + n,
                    { { "numero", "S-" + n },
                        { "agence_id", "ag-1" },
                        { "client_id", "cli-" + n },
                        { "devise", "CDF" },
                        { "total", 3000 },
                        { "paye", 2000 },
                        { "rendu", 0 },
                        { "reste_du", 1000 },
                        { "statut", "validee" },
                        { "vendu_le", "2025-03-01T09:30:00Z" },
                        { "vendu_par", "u1" },
                        { "lignes",
                            { { { "id", "lv-" + n + "-1" },
                                  { "article_id", "art-1" },
                                  { "conditionnement_id", "cond-1" },
                                  { "quantite", "1" },
                                  { "prix_unitaire", 1000 },
                                  { "montant", 1000 } },
                                { { "id", "lv-" + n + "-2" },
                                    { "article_id", "art-2" },
                                    { "conditionnement_id", "cond-2" },
                                    { "quantite", "2" },
                                    { "prix_unitaire", 1000 },
                                    { "montant", 2000 } } } },
                        { "paiements",
                            { { { "id", "pv-" + n },
                                { "montant", 2000 },
                                { "devise", "CDF" },
                                { "mode", "especes" } } } } }));
            }
        }
        v.resize(nombreChangements);
        return v;
    }();
    return tous;
}

// The server's pages, served from memory.
class ServeurMemoire final : public ApiSync
{
public:
    // Accepts whatever it is given and answers with an empty result list, so this server exercises
    // the pull side alone.
    QCoro::Task<QList<ResultatOperation>> push(QList<OperationAEnvoyer>) override
    {
        co_return QList<ResultatOperation>();
    }
    // Pages are made before the clock runs, as a network client would have them parsed already.
    ServeurMemoire()
    {
        // Page k holds the entries from 500k up to 500k + 500. The changes are copied out of the
        // shared list, which leaves changements() intact when pull() later gives the pages away.
        for (size_t debut = 0; debut < changements().size(); debut += taillePage) {
            const size_t fin = std::min(changements().size(), debut + taillePage);
            Json page = Json::object();
            Json liste = Json::array();
            for (size_t i = debut; i < fin; ++i)
                liste.push_back(changements()[i]);
            page["changements"] = std::move(liste);
            // The cursor is the number of changes delivered so far: "500" after the first page,
            // "100000" after the last, where `fini` becomes true.
            page["curseur_suivant"] = std::to_string(fin);
            page["fini"] = fin >= changements().size();
            m_pages.push_back(std::move(page));
        }
    }
    QCoro::Task<Json> pull(QString curseur) override
    {
        // An empty cursor converts to 0 and gives the first page; "500" gives the page at index 1.
        // The page is moved out, not copied, so that the copy does not weigh on the timed run.
        // Each page can therefore be served once, and a new synchronisation needs a new
        // ServeurMemoire. A cursor of 100,000 would be index 200, past the end, and at() throws.
        co_return std::move(m_pages.at(curseur.toULongLong() / taillePage));
    }
    QCoro::Task<Json> moi() override
    {
        // A minimal profile: no rights, no agencies and no exchange rate, in the keys the reply is
        // made of.
        Json reponse = Json::object();
        reponse["droits"] = Json::array();
        reponse["agences"] = Json::array();
        reponse["taux"] = nullptr;
        co_return reponse;
    }

private:
    std::vector<Json> m_pages;
};

// The client's API with the time spent waiting for each page (request, server, transfer, decoding, parsing).
class ApiChronometree final : public ApiSync
{
public:
    // Keeps a reference and does not own the wrapped API, which must outlive this object; http()
    // declares it first for that reason.
    explicit ApiChronometree(ApiSync &api)
        : m_api(api)
    {
    }
    QCoro::Task<QList<ResultatOperation>> push(QList<OperationAEnvoyer> operations) override
    {
        // Forwarded without being timed, as moi() is: whatever these two cost stays in the part of
        // the total that pages() does not explain.
        auto tache = m_api.push(std::move(operations));
        co_return co_await std::move(tache);
    }
    QCoro::Task<Json> pull(QString curseur) override
    {
        // The clock runs from before the request is made until this coroutine resumes with the
        // page. Anything else the event loop runs in between is therefore counted as waiting too.
        // A pull that throws adds nothing.
        const auto debut = std::chrono::steady_clock::now();
        auto tache = m_api.pull(std::move(curseur));
        Json page = co_await std::move(tache);
        m_pages += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        co_return page;
    }
    QCoro::Task<Json> moi() override
    {
        auto tache = m_api.moi();
        co_return co_await std::move(tache);
    }
    // Seconds summed over the pulls made through this object. http() creates one per iteration, so
    // the sum starts from zero each time.
    [[nodiscard]] double pages() const
    {
        return m_pages;
    }

private:
    ApiSync &m_api;
    double m_pages = 0;
};

// Mean seconds per iteration, left by one benchmark for those that run later: "une" and "forme"
// from the raw baselines, "applicateur" from the engine. A reader checks that the key exists
// first, because a filter on the command line can leave a benchmark out.
std::map<std::string, double> &mesures()
{
    static std::map<std::string, double> m;
    return m;
}

QString fichierNeuf(QTemporaryDir &dossier)
{
    // Made by Base, so the raw baseline writes into the very same schema.
    const QString chemin = dossier.filePath(Base::nomFichier);
    // Waiting for a read makes sure Base has opened the file and answered before the path is
    // handed out; the value read is of no interest. `base` is released on return, so the caller
    // opens the file itself. The folder must outlive that use, since QTemporaryDir deletes its
    // contents when destroyed.
    auto base = Base::surFichier(chemin);
    QCoro::waitFor(base->lireMeta(QStringLiteral("x")));
    return chemin;
}

// ---- Raw prepared statements.

// A sale's time read from its text as the applier must: ISO-8601 through the same reader, stored in seconds.
sqlite3_int64 secondesIso(const Json &valeur)
{
    // Throws when the value is not a string or cannot be read as a time, so a bad date stops the
    // benchmark instead of being stored. Its cost is part of the baselines on purpose, as the
    // applier pays it too.
    const auto heure = ValeursChangement::lireIso(QString::fromStdString(valeur.get_ref<const std::string &>()));
    if (!heure)
        throw std::runtime_error("vendu_le");
    return conversion::secondes(*heure);
}

// One SQLite connection with its statements, each compiled once in the constructor and then reused
// for every row, so the baseline measures binding and writing rather than SQL parsing. The file
// must already hold the schema: sqlite3_open would create a missing file, but preparing against
// absent tables then fails. The caller opens and commits the transactions, which is what lets two
// benchmarks share this class with different transaction shapes.
class Brut
{
public:
    explicit Brut(const QString &chemin)
    {
        if (sqlite3_open(chemin.toUtf8().constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error("open");
        executer("PRAGMA journal_mode = WAL");
        // With the write-ahead log, FULL syncs the log at each commit. That makes the number of
        // commits matter: one in brutUneTransaction, 200 in brutMemeForme.
        executer("PRAGMA synchronous = FULL");
        // A negative size is in KiB, so this is a 64 MiB page cache.
        executer("PRAGMA cache_size = -65536");
        // The order of the columns is the order in which ecrire() lists its values. In these
        // benchmarks the file is new and the ids are distinct, so the update branch is not taken,
        // but the statement still has the form a repeated change needs.
        m_article = preparer(
            "INSERT INTO articles (id, nom, reference, nature, unite_base, seuil_alerte, actif, categorie_id, photo) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET nom = excluded.nom, "
            "reference = excluded.reference, nature = excluded.nature, unite_base = excluded.unite_base, "
            "seuil_alerte = excluded.seuil_alerte, actif = excluded.actif, categorie_id = excluded.categorie_id, "
            "photo = excluded.photo");
        m_conditionnement = preparer(
            "INSERT INTO conditionnements (id, article_id, nom, facteur, prix_vente, devise_prix, est_unite_base) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET article_id = excluded.article_id, "
            "nom = excluded.nom, facteur = excluded.facteur, prix_vente = excluded.prix_vente, "
            "devise_prix = excluded.devise_prix, est_unite_base = excluded.est_unite_base");
        m_solde = preparer("INSERT INTO soldes (agence_id, article_id, quantite) VALUES (?, ?, ?) "
                           "ON CONFLICT (agence_id, article_id) DO UPDATE SET quantite = excluded.quantite");
        m_client = preparer(
            "INSERT INTO clients (id, nom, telephone, solde_du) VALUES (?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
            "nom = excluded.nom, telephone = excluded.telephone, solde_du = excluded.solde_du");
        // Thirteen columns but twelve parameters: `etat` is the fixed text 'serveur', so
        // `vendu_par` is bound at position 12, right after `vendu_le`.
        m_vente = preparer(
            "INSERT INTO ventes (id, numero, agence_id, client_id, devise, total, paye, rendu, reste_du, statut, "
            "vendu_le, "
            "etat, vendu_par) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'serveur', ?) ON CONFLICT (id) DO UPDATE SET "
            "numero = excluded.numero, agence_id = excluded.agence_id, client_id = excluded.client_id, "
            "devise = excluded.devise, total = excluded.total, paye = excluded.paye, rendu = excluded.rendu, "
            "reste_du = excluded.reste_du, statut = excluded.statut, vendu_le = excluded.vendu_le, "
            "etat = excluded.etat, vendu_par = excluded.vendu_par");
        // Lines and payments are replaced as a whole: their inserts have no conflict clause, so
        // the old rows of the sale have to go before the new ones are written.
        m_supprimerLignes = preparer("DELETE FROM vente_lignes WHERE vente_id = ?");
        m_ligne = preparer(
            "INSERT INTO vente_lignes (id, vente_id, article_id, conditionnement_id, quantite, prix_unitaire, montant) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_supprimerPaiements = preparer("DELETE FROM vente_paiements WHERE vente_id = ?");
        m_paiement =
            preparer("INSERT INTO vente_paiements (id, vente_id, montant, devise, mode) VALUES (?, ?, ?, ?, ?)");
        m_savepoint = preparer("SAVEPOINT s");
        m_release = preparer("RELEASE s");
        // A single row under the key 'curseur', overwritten at each page.
        m_curseur = preparer("INSERT INTO meta (cle, valeur) VALUES ('curseur', ?) ON CONFLICT (cle) DO UPDATE SET "
                             "valeur = excluded.valeur");
    }
    ~Brut()
    {
        // The statements go before the connection: sqlite3_close refuses to close while a
        // statement is still alive.
        for (auto *s : { m_article,
                 m_conditionnement,
                 m_solde,
                 m_client,
                 m_vente,
                 m_supprimerLignes,
                 m_ligne,
                 m_supprimerPaiements,
                 m_paiement,
                 m_curseur,
                 m_savepoint,
                 m_release })
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    // For SQL without parameters, compiled at each call: the settings, BEGIN and COMMIT. The
    // per-change SAVEPOINT and RELEASE go through prepared statements instead, since they run
    // 100,000 times.
    void executer(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    // Writes one change with no transaction of its own. The keys read here must be present, since
    // a constant Json does not add missing ones. An entity name not listed below writes nothing
    // and raises no error.
    void ecrire(const Json &c)
    {
        const std::string &entite = c["entite"].get_ref<const std::string &>();
        const std::string &id = c["entite_id"].get_ref<const std::string &>();
        const Json &d = c["donnees"];
        if (entite == "article") {
            // Values go in the order of the statement's parameters. The booleans become 1 or 0
            // here because lier() binds nulls, integers and strings only; a Json boolean would
            // make it throw.
            lier(m_article,
                { id,
                    d["nom"],
                    d["reference"],
                    d["nature"],
                    d["unite_base"],
                    d["seuil_alerte"],
                    d["actif"].get<bool>() ? 1 : 0,
                    d["categorie_id"],
                    d["photo"] });
        } else if (entite == "conditionnement") {
            lier(m_conditionnement,
                { id,
                    d["article_id"],
                    d["nom"],
                    d["facteur"],
                    d["prix_vente"],
                    d["devise_prix"],
                    d["est_unite_base"].get<bool>() ? 1 : 0 });
        } else if (entite == "stock_solde") {
            lier(m_solde, { d["agence_id"], d["article_id"], d["quantite"] });
        } else if (entite == "client") {
            lier(m_client, { id, d["nom"], d["telephone"], d["solde_du"] });
        } else if (entite == "vente") {
            // A sale takes six statements with this data: the sale, a deletion and two lines, a
            // deletion and one payment. The sale's row is written first, and its id is repeated in
            // each child row.
            lier(m_vente,
                { id,
                    d["numero"],
                    d["agence_id"],
                    d["client_id"],
                    d["devise"],
                    d["total"],
                    d["paye"],
                    d["rendu"],
                    d["reste_du"],
                    d["statut"],
                    secondesIso(d["vendu_le"]),
                    d["vendu_par"] });
            lier(m_supprimerLignes, { id });
            for (const auto &l : d["lignes"])
                lier(m_ligne,
                    { l["id"],
                        id,
                        l["article_id"],
                        l["conditionnement_id"],
                        l["quantite"],
                        l["prix_unitaire"],
                        l["montant"] });
            lier(m_supprimerPaiements, { id });
            for (const auto &p : d["paiements"])
                lier(m_paiement, { p["id"], id, p["montant"], p["devise"], p["mode"] });
        }
    }
    // Called inside the same transaction as the rows it covers, so that the stored position and
    // the rows are committed together.
    void curseur(const std::string &valeur)
    {
        lier(m_curseur, { valeur });
    }
    // Must come after BEGIN: outside a transaction, a savepoint opens one and its release commits
    // it, which would turn each change into a commit.
    void savepoint()
    {
        lier(m_savepoint, {});
    }
    void release()
    {
        lier(m_release, {});
    }

private:
    // The statement returned belongs to this object. A new one must also be added to the
    // destructor's list, or the connection cannot close.
    sqlite3_stmt *preparer(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return s;
    }
    // Binds, runs and rearms one statement. Bindings survive a reset, so a call must pass as many
    // values as there are parameters; a missing one would silently keep the value of the previous
    // row. The list holds copies of the Json values, a cost that both baselines bear.
    void lier(sqlite3_stmt *s, std::initializer_list<Json> valeurs)
    {
        // SQLite numbers its parameters from 1.
        int i = 1;
        for (const auto &v : valeurs) {
            if (v.is_null()) {
                sqlite3_bind_null(s, i);
            } else if (v.is_number_integer()) {
                sqlite3_bind_int64(s, i, v.get<sqlite3_int64>());
            } else {
                const auto &t = v.get_ref<const std::string &>();
                // SQLITE_TRANSIENT has SQLite take its own copy of the text. The Json values in
                // the list die when the call ends, while the binding stays on the statement until
                // the next one. The length is in bytes, as UTF-8 needs: "pièce" counts 6.
                sqlite3_bind_text(s, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
            }
            ++i;
        }
        // None of these statements returns rows, so anything but SQLITE_DONE is an error, a
        // constraint failure included.
        if (sqlite3_step(s) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(s);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_article, *m_conditionnement, *m_solde, *m_client, *m_vente, *m_supprimerLignes, *m_ligne,
        *m_supprimerPaiements, *m_paiement, *m_curseur, *m_savepoint, *m_release;
};

void compter(benchmark::State &state, const char *nom)
{
    // The count covers all iterations, and the library divides it by the measured time: three
    // iterations give 300,000 changes over their summed duration.
    state.counters["changements/s"] =
        benchmark::Counter(double(nombreChangements) * double(state.iterations()), benchmark::Counter::kIsRate);
    (void)nom;
}

void brutUneTransaction(benchmark::State &state)
{
    // Builds the shared list before the clock starts, which matters when a filter makes this the
    // first benchmark to run.
    changements();
    double total = 0;
    for (auto _ : state) {
        // A new folder and a new database for each iteration, prepared off the clock, so that each
        // run inserts into empty tables.
        state.PauseTiming();
        QTemporaryDir dossier;
        auto brut = std::make_unique<Brut>(fichierNeuf(dossier));
        state.ResumeTiming();
        // A second clock beside the library's: its sum, from BEGIN to COMMIT, is what mesures()
        // keeps for the ratios of later benchmarks.
        const auto debut = std::chrono::steady_clock::now();
        // IMMEDIATE takes the write lock at once rather than at the first insert.
        brut->executer("BEGIN IMMEDIATE");
        for (const auto &c : changements())
            brut->ecrire(c);
        brut->curseur(std::to_string(nombreChangements));
        brut->executer("COMMIT");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        state.PauseTiming();
        // Closing is kept off the clock: the last connection to leave a write-ahead log copies it
        // back into the database.
        brut.reset();
        state.ResumeTiming();
    }
    mesures()["une"] = total / double(state.iterations());
    compter(state, "une");
}

// The same rows as brutUneTransaction, cut as the engine cuts them. The gap between the two is the
// price of 200 commits and 100,000 savepoints; what the engine takes beyond this one is its own
// work.
void brutMemeForme(benchmark::State &state)
{
    changements();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dossier;
        auto brut = std::make_unique<Brut>(fichierNeuf(dossier));
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        const auto &tous = changements();
        for (size_t page = 0; page < tous.size(); page += taillePage) {
            brut->executer("BEGIN IMMEDIATE");
            const size_t fin = std::min(tous.size(), page + taillePage);
            for (size_t i = page; i < fin; ++i) {
                brut->savepoint();
                brut->ecrire(tous[i]);
                brut->release();
            }
            // The same value as the `curseur_suivant` of the matching page in ServeurMemoire: 500,
            // 1000 and so on up to 100,000.
            brut->curseur(std::to_string(fin));
            brut->executer("COMMIT");
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        state.PauseTiming();
        brut.reset();
        state.ResumeTiming();
    }
    mesures()["forme"] = total / double(state.iterations());
    compter(state, "forme");
}

// The engine's first synchronisation from an in-memory server: every change through AppliquerPull.
void applicateur(benchmark::State &state)
{
    changements();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dossier;
        auto base = Base::surFichier(fichierNeuf(dossier));
        CoffreMemoire coffre;
        Session session(coffre);
        QCoro::waitFor(session.charger());
        // The session is opened from a login reply written by hand, so no network is involved;
        // http() gets its session by really signing in.
        QCoro::waitFor(session.ouvrir(QStringLiteral("demo"),
            Json{ { "token", "t" },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" } } },
                { "entreprise", { { "devise_principale", "CDF" } } } }));
        // Made anew for each iteration, with the clock paused: pull() empties the pages as it
        // serves them, and building them copies the whole list.
        ServeurMemoire serveur;
        MoteurSync moteur(nullptr, *base, serveur, session);
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        // waitFor runs the event loop until the synchronisation ends, so the figure includes the
        // passes through the loop as well as the writes.
        const BilanSync bilan = QCoro::waitFor(moteur.synchroniser());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        // An incomplete run would look fast, so the count must match exactly before the figure is
        // accepted.
        if (!bilan.complete() || bilan.recues() != nombreChangements)
            state.SkipWithError("la synchronisation n'a pas tout reçu");
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    const double moyenne = total / double(state.iterations());
    mesures()["applicateur"] = moyenne;
    compter(state, "applicateur");
    // Times the baseline: 6 s against a baseline of 2 s would give 3. The counter is left out when
    // that baseline has not run.
    if (mesures().count("une"))
        state.counters["x_une_transaction"] = moyenne / mesures()["une"];
    if (mesures().count("forme"))
        state.counters["x_meme_forme"] = moyenne / mesures()["forme"];
}

// The same first synchronisation over HTTP from the local company server.
void http(benchmark::State &state)
{
    double total = 0;
    double pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServeurLocal serveur;
        for (const auto &c : changements())
            serveur.ajouterChangement(c);
        // The API below is given no address, so the local server's origin goes through Config,
        // before the API is built. It is shared state, withdrawn at the end of the iteration along
        // with the server it points to.
        Config::definirOrigineLocale(QString::fromStdString(serveur.origine()));
        QTemporaryDir dossier;
        auto base = Base::surFichier(fichierNeuf(dossier));
        CoffreMemoire coffre;
        Session session(coffre);
        QCoro::waitFor(session.charger());
        ClientApi api(session, std::make_unique<TransportQt>(DelaisHttp{ 5s, 60s }));
        // Signing in fills the session before the clock resumes, so the login exchange is not part
        // of the synchronisation's time.
        QCoro::waitFor(api.connexion(QStringLiteral("demo"),
            QString::fromUtf8(ServeurLocal::Demo::proprietaireIdentifiant),
            QString::fromUtf8(ServeurLocal::Demo::proprietaireMotDePasse)));
        // The engine receives this wrapper in place of the API and sees the same interface, which
        // is how its waiting is measured without touching the engine.
        ApiChronometree chronometre(api);
        MoteurSync moteur(nullptr, *base, chronometre, session);
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        const BilanSync bilan = QCoro::waitFor(moteur.synchroniser());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        pages += chronometre.pages();
        state.PauseTiming();
        // More than 100,000 is accepted here, whereas applicateur() demands the exact number.
        if (!bilan.complete() || bilan.recues() < nombreChangements)
            state.SkipWithError("la synchronisation n'a pas tout reçu");
        base.reset();
        Config::retirerOrigineLocale();
        state.ResumeTiming();
    }
    compter(state, "http");
    const double n = double(state.iterations());
    state.counters["s_attente_pages"] = pages / n; // waiting for pages; the rest is the applier's
    // How much longer the pull takes over HTTP than from memory: 1 would mean that the transport
    // costs nothing.
    if (mesures().count("applicateur"))
        state.counters["x_applicateur"] = total / n / mesures()["applicateur"];
}
}

// Raw baselines first: the engine's benchmark reports its ratio to them.
BENCHMARK(brutUneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(brutMemeForme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Must stay after the two baselines and before http, which reads its result: benchmarks run in the
// order they are registered. Real time is used because the main thread's CPU time would miss the
// waiting.
BENCHMARK(applicateur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(http)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    // QCoro::waitFor needs an application object for its event loop; no window is shown, so the
    // core one is enough.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
