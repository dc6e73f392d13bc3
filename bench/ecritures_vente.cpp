// Recording a 10-line sale offline (EcrituresLocales::enregistrerVente) beside a raw SQLite transaction that writes
// the same rows with prepared statements, on the same kind of file (WAL, synchronous FULL, 64 MiB cache).
// Reports the median and p99 of each and the ratio of the writer's median to the raw one.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include <QCoro/QCoroTask>

#include "domaine/Panier.h"
#include "domaine/Taux.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/coeur/FuseauLocal.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace
{

// Shared by both writers, so that each sale has as many lines on one side as on the other. The
// totals in VenteBrute's SQL are worked out for 10 and must change with it.
constexpr int nombreLignes = 10;
// The raw statements spell this value out as 'A1'; the two must stay equal.
const QString agence = QStringLiteral("A1");

QString article(int i)
{
    return QStringLiteral("article-%1").arg(i);
}

// Durations of one writer, in microseconds.
struct Mesures {
    std::vector<double> durees;

    void ajouter(std::chrono::steady_clock::duration d)
    {
        durees.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    // Sorts in place, then reads the element at q times the last index, cut down: with 2000
    // durations the median is index 999 and p99 index 1979. At least one duration must have been
    // added, as size() - 1 wraps round at zero.
    double quantile(double q)
    {
        std::sort(durees.begin(), durees.end());
        return durees[static_cast<std::size_t>(q * static_cast<double>(durees.size() - 1))];
    }
};

// Accepts the three codes that mean success: OK from most calls, ROW and DONE from a step. For the
// rest it throws with the connection's own message, so a failed statement stops the run instead of
// being timed.
void verifier(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The raw baseline: one connection, statements prepared once, the rows of one sale per transaction.
class VenteBrute
{
public:
    explicit VenteBrute(const QString &chemin)
    {
        verifier(sqlite3_open(chemin.toUtf8().constData(), &m_db), m_db);
        executer("PRAGMA journal_mode = WAL");
        // With WAL, FULL makes each commit wait for the log to be synced to disk, a cost that
        // belongs in the comparison.
        executer("PRAGMA synchronous = FULL");
        executer("PRAGMA cache_size = -65536");
        // Tables and indexes come from the project's own schema, so the raw rows carry the same
        // index upkeep. Each entity holds either a table or an index. This has to precede the
        // prepare calls below, which need the tables.
        const SchemaBase schema;
        for (const EntiteSchema &entite : schema.entites()) {
            if (entite.table)
                executer(entite.table->sqlCreation().toUtf8().constData());
            else
                executer(entite.index->sql);
        }
        executer("INSERT INTO clients (id, nom, solde_du) VALUES ('c1', 'Client', 0)");
        for (int i = 0; i < nombreLignes; ++i) {
            const std::string id = article(i).toStdString();
            // Stock large enough for the whole run: 2000 sales of 2 pieces take 4000 and leave
            // 996000.
            executer(("INSERT INTO soldes VALUES ('A1', '" + id + "', '1000000')").c_str());
        }
        m_venteExiste = preparer("SELECT id FROM ventes WHERE id = ?");
        m_lireCompteur = preparer("SELECT valeur FROM meta WHERE cle = ?");
        m_ecrireCompteur = preparer("INSERT INTO meta (cle, valeur) VALUES (?, ?) "
                                    "ON CONFLICT (cle) DO UPDATE SET valeur = excluded.valeur");
        // The fixed amounts follow from the cart: 10 lines of 2 at 500 make 10000, 4000 is paid,
        // and 6000 remains due.
        m_vente =
            preparer("INSERT INTO ventes (id, numero, agence_id, client_id, devise, total, paye, rendu, reste_du, "
                     "vendu_le, etat, vendu_par) VALUES (?, ?, 'A1', 'c1', 'CDF', 10000, 4000, 0, 6000, ?, "
                     "'locale', '7')");
        m_ligne = preparer("INSERT INTO vente_lignes VALUES (?, ?, ?, ?, '2', 500, 1000)");
        m_paiement = preparer("INSERT INTO vente_paiements VALUES (?, ?, 4000, 'CDF', 'especes')");
        m_lireSolde = preparer("SELECT quantite FROM soldes WHERE agence_id = 'A1' AND article_id = ?");
        // Inserts the balance, or replaces the quantity when the agency and article already have
        // one.
        m_ecrireSolde = preparer("INSERT INTO soldes VALUES ('A1', ?, ?) ON CONFLICT (agence_id, article_id) "
                                 "DO UPDATE SET quantite = excluded.quantite");
        m_lireClient = preparer("SELECT solde_du FROM clients WHERE id = 'c1'");
        m_ecrireClient = preparer("UPDATE clients SET solde_du = ? WHERE id = 'c1'");
        m_operation = preparer("INSERT INTO operations (id, type, payload, cree_le) VALUES (?, 'vente.creer', ?, ?)");
        m_relire = preparer("SELECT * FROM ventes WHERE id = ?");
    }
    // m_requetes lists each statement that preparer() made, so all are finalized before the close,
    // which would otherwise be refused.
    ~VenteBrute()
    {
        for (sqlite3_stmt *s : m_requetes)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    // Writes one sale in a single transaction: number, sale, lines, payment, balances, client and
    // the operation with its JSON payload. The order of the reads and writes is fixed, and each
    // statement is left ready to be bound again by pas(), texte() or an explicit reset.
    void enregistrer()
    {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        const qint64 maintenant = QDateTime::currentSecsSinceEpoch();
        // IMMEDIATE takes the write lock at once, so the reads of the counter and the balances
        // cannot be overtaken by another writer before their updates.
        executer("BEGIN IMMEDIATE");
        lier(m_venteExiste, 1, id);
        pas(m_venteExiste);
        lier(m_lireCompteur, 1, "sequence_vente:V7");
        // A missing row means no sale has been numbered yet: the counter starts at 0, is raised to
        // 1, and the first number is "V7-1". On a row, texte() resets the statement; without one,
        // pas() already has.
        long compteur = pas(m_lireCompteur) == SQLITE_ROW ? std::stol(texte(m_lireCompteur, 0)) : 0;
        ++compteur;
        lier(m_ecrireCompteur, 1, "sequence_vente:V7");
        lier(m_ecrireCompteur, 2, std::to_string(compteur));
        pas(m_ecrireCompteur);
        lier(m_vente, 1, id);
        lier(m_vente, 2, "V7-" + std::to_string(compteur));
        sqlite3_bind_int64(m_vente, 3, maintenant);
        pas(m_vente);
        // ordered_json keeps keys in the order they are written, where the plain json type sorts
        // them.
        nlohmann::ordered_json lignes = nlohmann::ordered_json::array();
        for (int i = 0; i < nombreLignes; ++i) {
            // The line's id goes both into the table and into the payload, so that the two
            // describe the same line.
            const std::string ligne = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            const std::string art = article(i).toStdString();
            lier(m_ligne, 1, ligne);
            lier(m_ligne, 2, id);
            lier(m_ligne, 3, art);
            lier(m_ligne, 4, art + "-u");
            pas(m_ligne);
            lignes.push_back({ { "article_id", art },
                { "conditionnement_id", art + "-u" },
                { "quantite", "2" },
                { "prix_unitaire", 500 },
                { "id", ligne } });
        }
        const std::string paiement = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        lier(m_paiement, 1, paiement);
        lier(m_paiement, 2, id);
        pas(m_paiement);
        for (int i = 0; i < nombreLignes; ++i) {
            const std::string art = article(i).toStdString();
            lier(m_lireSolde, 1, art);
            pas(m_lireSolde);
            // Takes off the 2 pieces sold: the first sale brings 1000000 down to 999998. The
            // quantity is stored as text, hence the conversion both ways.
            const long quantite = std::stol(texte(m_lireSolde, 0)) - 2;
            lier(m_ecrireSolde, 1, art);
            lier(m_ecrireSolde, 2, std::to_string(quantite));
            pas(m_ecrireSolde);
        }
        pas(m_lireClient);
        sqlite3_bind_int64(m_ecrireClient, 1, sqlite3_column_int64(m_lireClient, 0) + 6000);
        pas(m_ecrireClient);
        const nlohmann::ordered_json payload = { { "id", id },
            { "numero", "V7-" + std::to_string(compteur) },
            { "agence_id", "A1" },
            { "client_id", "c1" },
            { "devise", "CDF" },
            { "taux", { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } } },
            { "vendu_le", "2025-03-01T08:30:00.000Z" },
            { "lignes", lignes },
            { "paiements",
                { { { "montant", 4000 }, { "devise", "CDF" }, { "mode", "especes" }, { "id", paiement } } } } };
        // The operation has an id of its own, apart from the sale's, which sits inside the
        // payload.
        lier(m_operation, 1, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        lier(m_operation, 2, payload.dump());
        sqlite3_bind_int64(m_operation, 3, maintenant);
        pas(m_operation);
        lier(m_relire, 1, id);
        pas(m_relire);
        // The row read back leaves the statement open, since pas() resets only at the end of the
        // results. It must be closed before the next sale binds a new id.
        sqlite3_reset(m_relire);
        executer("COMMIT");
    }

private:
    void executer(const char *sql)
    {
        verifier(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), m_db);
    }
    // Registers the statement in m_requetes, whose destructor loop frees it; the named members are
    // only borrowed pointers.
    sqlite3_stmt *preparer(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        verifier(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr), m_db);
        m_requetes.push_back(s);
        return s;
    }
    // Parameters count from 1. SQLite copies the text, as callers pass temporaries such as
    // std::to_string(compteur).
    void lier(sqlite3_stmt *s, int i, const std::string &valeur)
    {
        sqlite3_bind_text(s, i, valeur.c_str(), static_cast<int>(valeur.size()), SQLITE_TRANSIENT);
    }
    // Steps once. At DONE it resets, so a write can be bound again at once. At ROW it leaves the
    // statement open for its columns to be read, and the reset falls to the caller.
    int pas(sqlite3_stmt *s)
    {
        const int code = sqlite3_step(s);
        verifier(code, m_db);
        if (code == SQLITE_DONE)
            sqlite3_reset(s);
        return code;
    }
    static std::string texte(sqlite3_stmt *s, int colonne)
    {
        // Copied before the reset, which invalidates SQLite's pointer. The column must not be
        // NULL, as a std::string cannot be built from a null pointer.
        std::string valeur(reinterpret_cast<const char *>(sqlite3_column_text(s, colonne)));
        sqlite3_reset(s);
        return valeur;
    }

    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_requetes;
    sqlite3_stmt *m_venteExiste, *m_lireCompteur, *m_ecrireCompteur, *m_vente, *m_ligne, *m_paiement, *m_lireSolde,
        *m_ecrireSolde, *m_lireClient, *m_ecrireClient, *m_operation, *m_relire;
};

// Both writers take turns within one loop, so that a change of disk load during the run weighs on both alike.
void BM_VenteDixLignes(benchmark::State &etat)
{
    // Declared first so that it is destroyed last: both databases are closed before their
    // directory is removed.
    QTemporaryDir dossier;
    VenteBrute brute(dossier.filePath(QStringLiteral("brute.sqlite")));
    auto base = Base::surFichier(dossier.filePath(QStringLiteral("ecritures.sqlite")));
    CoffreMemoire coffre;
    Session session(coffre);
    // Prefix V7, user 7 and currency CDF are the same values that VenteBrute writes in its SQL.
    QCoro::waitFor(session.ouvrir(QStringLiteral("atelier"),
        { { "token", "jeton" },
            { "prefixe", "V7" },
            { "utilisateur", { { "id", 7 } } },
            { "entreprise", { { "devise_principale", "CDF" } } } }));
    EcrituresLocales ecritures(*base, session);
    QCoro::waitFor(base->inserer(base->clients(),
        Changement<Client>().avec(&Client::id, QStringLiteral("c1")).avec(&Client::nom, QStringLiteral("Client"))));
    std::vector<ArticleVente> articles;
    for (int i = 0; i < nombreLignes; ++i) {
        // Same starting stock as on the raw side.
        QCoro::waitFor(base->insererOuMettreAJour(base->soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, agence)
                .avec(&Solde::articleId, article(i))
                .avec(&Solde::quantite, QStringLiteral("1000000"))));
        ArticleVente a;
        a.articleId = article(i);
        a.conditionnementId = article(i) + QStringLiteral("-u");
        a.facteur = QStringLiteral("1");
        // With 2 pieces per line this gives the 1000 per line that the raw SQL writes.
        a.prixVente = 500;
        articles.push_back(a);
    }
    const Taux taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800));

    Mesures mesuresBrutes;
    Mesures mesures;
    for (auto _ : etat) {
        auto debut = std::chrono::steady_clock::now();
        brute.enregistrer();
        mesuresBrutes.ajouter(std::chrono::steady_clock::now() - debut);

        // The cart is built between the two measures and counts in neither. A new one is made for
        // each sale.
        Panier panier(QStringLiteral("CDF"), taux);
        for (const ArticleVente &a : articles)
            panier.ajouter(a, Decimal(2));
        // Part payment: 4000 out of 10000, so the sale also leaves a debt on client c1, as in the
        // raw rows.
        panier.ajouterPaiement(4000, QStringLiteral("CDF"), QStringLiteral("especes"));
        debut = std::chrono::steady_clock::now();
        // The measure runs until the writer's answer is back on this thread, so the wait on the
        // event loop is included.
        const VenteLocale vente = QCoro::waitFor(ecritures.enregistrerVente(panier, agence, QStringLiteral("c1")));
        mesures.ajouter(std::chrono::steady_clock::now() - debut);
        benchmark::DoNotOptimize(vente);
    }
    const double medianeBrute = mesuresBrutes.quantile(0.5);
    const double mediane = mesures.quantile(0.5);
    // These counters are the figures to compare: the time the library itself prints per iteration
    // covers both writers and the making of the cart.
    etat.counters["brute_mediane_us"] = medianeBrute;
    etat.counters["brute_p99_us"] = mesuresBrutes.quantile(0.99);
    etat.counters["mediane_us"] = mediane;
    etat.counters["p99_us"] = mesures.quantile(0.99);
    etat.counters["p99_sur_mediane"] = mesures.quantile(0.99) / mediane;
    // 300 µs against a raw 200 µs gives 1.5.
    etat.counters["rapport_brut"] = mediane / medianeBrute;
}

}

// A fixed count has the function run once, without trial runs to choose one, so both databases are
// set up a single time. With 2000 durations, 20 lie beyond the p99 index.
BENCHMARK(BM_VenteDixLignes)->Unit(benchmark::kMicrosecond)->Iterations(2000);

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    // Needed before the benchmark runs, as its QCoro::waitFor calls turn an event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
