// Till search over 20 000 articles, 60 000 packagings and 20 000 balances: Base::articlesCaisse
// through the worker, beside the same three queries on raw prepared SQLite statements doing the same work (the
// project's Unicode lowering in SQL, each article's packagings sorted by factor in C++). x_brut: the ratio to them.
#include <QCoreApplication>
#include <QEventLoop>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QCoro/QCoroTask>

#include "CatalogueBench.h"
#include "donnees/base/Base.h"
#include "donnees/base/Minuscules.h"
#include "plateforme/coeur/FuseauLocal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{
using catalogue::agence;
using catalogue::donnees;

// The raw baseline's mean time per case, in seconds; it runs before the others of its case.
std::map<std::string, double> &brutParCas()
{
    // Keyed by the search text itself, with the empty string for the case without a search. brut()
    // writes it and rapporter() reads it, so both must build the key the same way.
    static std::map<std::string, double> m;
    return m;
}

void rapporter(benchmark::State &etat, const std::string &cas, std::chrono::steady_clock::duration total)
{
    // find() rather than operator[], so that a case whose baseline did not run (left out by a
    // filter, say) gets no x_brut counter instead of a division by zero. Example: 0.5 s over 100
    // iterations is 5 ms; against a baseline of 4 ms, x_brut is 1.25.
    const auto trouve = brutParCas().find(cas);
    if (trouve != brutParCas().end() && trouve->second > 0)
        etat.counters["x_brut"] =
            std::chrono::duration<double>(total).count() / double(etat.iterations()) / trouve->second;
}

// Each call awaited through QCoro::waitFor: a nested QEventLoop made, run and torn down per call.
void articlesCaisse(benchmark::State &etat, std::optional<QString> recherche)
{
    Base &base = *donnees().base;
    size_t trouves = 0;
    catalogue::Centiles centiles;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        const auto liste = QCoro::waitFor(base.articlesCaisse(agence, recherche));
        const auto duree = std::chrono::steady_clock::now() - debut;
        centiles.ajouter(duree);
        total += duree;
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    centiles.publier(etat);
    // No search (nullopt) becomes the empty string here, the same key that brut() stores for its
    // QString().
    rapporter(etat, recherche.value_or(QString()).toStdString(), total);
    etat.counters["articles"] = double(trouves);
}

// The text is taken by value because the coroutine's frame must own it across the suspension. base
// and fini are only pointers: both must outlive the task, which the caller ensures by turning the
// event loop until *fini is true.
QCoro::Task<std::vector<ArticleCaisse>> _lire(Base *base, std::optional<QString> recherche, bool *fini)
{
    auto lecture = base->articlesCaisse(agence, std::move(recherche));
    auto liste = co_await std::move(lecture);
    *fini = true;
    co_return liste;
}

// As a screen awaits it: the answer resumes the caller from the application's own event loop, here one that keeps
// running between calls (processEvents stands for it) instead of a loop made for each call.
void articlesCaisseBoucle(benchmark::State &etat, std::optional<QString> recherche)
{
    Base &base = *donnees().base;
    catalogue::Centiles centiles;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        bool fini = false;
        auto tache = _lire(&base, recherche, &fini);
        // WaitForMoreEvents sleeps until an event arrives, so the wait burns no processor time
        // that would compete with the worker. The coroutine is resumed inside one of these turns
        // and sets the flag; if the flag is already set, no turn is made.
        while (!fini)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto duree = std::chrono::steady_clock::now() - debut;
        centiles.ajouter(duree);
        total += duree;
        benchmark::DoNotOptimize(&tache);
    }
    centiles.publier(etat);
    rapporter(etat, recherche.value_or(QString()).toStdString(), total);
}

// The typed layer alone: the same query on this thread, without the hop to the worker and back.
void articlesCaisseSurPlace(benchmark::State &etat, std::optional<QString> recherche)
{
    // A second connection to the same file, opened before the loop so that its opening is not
    // measured.
    Connexion connexion(donnees().base->chemin());
    size_t trouves = 0;
    catalogue::Centiles centiles;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        // BEGIN and COMMIT are issued by hand and lie inside the measured span, as they do in
        // Brut::executer(), so both sides pay for their transaction.
        connexion.executer(QStringLiteral("BEGIN"));
        Transaction transaction(connexion, *donnees().base);
        const auto liste = Base::articlesCaisse(transaction, agence, recherche);
        connexion.executer(QStringLiteral("COMMIT"));
        const auto duree = std::chrono::steady_clock::now() - debut;
        centiles.ajouter(duree);
        total += duree;
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    centiles.publier(etat);
    rapporter(etat, recherche.value_or(QString()).toStdString(), total);
    etat.counters["articles"] = double(trouves);
}

// The same queries on one raw connection, no worker hop: the project's minuscules() in the search, the search text
// folded the same way, the packagings grouped by article and each article's sorted by factor in byte order.
class Brut
{
public:
    Brut()
    {
        // Opened without SQLITE_OPEN_CREATE: the file must already exist, which the call to
        // donnees() in this same line ensures.
        sqlite3_open_v2(donnees().base->chemin().toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // A negative cache_size counts KiB: 65536 KiB are 64 MiB.
        sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
        // Must come before the search statement is prepared: SQLite resolves function names at
        // that point, and minuscules() would be unknown.
        installerMinuscules(m_db);
        sqlite3_prepare_v3(m_db,
            "SELECT id, nom, reference, nature, unite_base, seuil_alerte, actif, categorie_id, photo "
            "FROM articles WHERE actif = 1 ORDER BY nom LIMIT 200",
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &m_tous,
            nullptr);
        // ?1 takes the lowered pattern and ?2 the text as typed, since a reference must match
        // exactly while a name may match anywhere and in either case.
        sqlite3_prepare_v3(m_db,
            "SELECT id, nom, reference, nature, unite_base, seuil_alerte, actif, categorie_id, photo "
            "FROM articles WHERE actif = 1 AND (minuscules(nom) LIKE ?1 OR reference = ?2) ORDER BY nom LIMIT 200",
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &m_recherche,
            nullptr);
    }
    // Statements are finalized before the connection closes, because sqlite3_close refuses to
    // close while one remains. Finalizing a null statement does nothing.
    ~Brut()
    {
        sqlite3_finalize(m_tous);
        sqlite3_finalize(m_recherche);
        for (auto &[n, s] : m_listes) {
            sqlite3_finalize(s.first);
            sqlite3_finalize(s.second);
        }
        sqlite3_close(m_db);
    }

    // Runs the three queries for one search and returns the number of articles, 200 at most. The
    // articles come first, since their ids fill the IN lists of the packagings and the balances.
    size_t executer(const QString &texte)
    {
        // One transaction around the three queries, so that they all read the same state of the
        // database.
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        const std::string recherche = texte.toStdString();
        sqlite3_stmt *articles = recherche.empty() ? m_tous : m_recherche;
        if (!recherche.empty()) {
            // "CAFÉ" becomes "%café%". SQLite's own LIKE ignores case for ASCII letters only, so
            // the lowering has to be done on both sides, here and in the SQL.
            const std::string motif = '%' + minuscules(texte).toStdString() + '%';
            // SQLITE_TRANSIENT makes SQLite copy the text: motif is gone at the end of this block,
            // before the statement is stepped.
            sqlite3_bind_text(articles, 1, motif.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(articles, 2, recherche.c_str(), -1, SQLITE_TRANSIENT);
        }
        std::vector<std::vector<std::string>> lignes;
        while (sqlite3_step(articles) == SQLITE_ROW)
            lignes.push_back(lire(articles));
        // Without a reset, the next call could not bind new values to this statement.
        sqlite3_reset(articles);
        // With no article there is nothing to look up, and the lists of marks would be empty. A
        // search without result therefore costs the first query alone.
        if (!lignes.empty()) {
            auto &[conditionnements, soldes] = instructions(lignes.size());
            for (size_t i = 0; i < lignes.size(); ++i) {
                sqlite3_bind_text(conditionnements, int(i) + 1, lignes[i][0].c_str(), -1, SQLITE_TRANSIENT);
                // Shifted by one from the packagings' index, because parameter 1 of this statement
                // is the agency: the first article goes to 2.
                sqlite3_bind_text(soldes, int(i) + 2, lignes[i][0].c_str(), -1, SQLITE_TRANSIENT);
            }
            // The same agency as catalogue::agence, which the balances were written under. A
            // literal lives as long as the program, so SQLite need not copy it.
            sqlite3_bind_text(soldes, 1, "agence-1", -1, SQLITE_STATIC);
            std::unordered_map<std::string, std::vector<std::vector<std::string>>> parArticle;
            while (sqlite3_step(conditionnements) == SQLITE_ROW) {
                auto ligne = lire(conditionnements);
                // Column 1 is article_id. The map copies it as its key before the row is moved
                // into the list.
                parArticle[ligne[1]].push_back(std::move(ligne));
            }
            std::vector<std::vector<std::string>> soldesLus;
            while (sqlite3_step(soldes) == SQLITE_ROW)
                soldesLus.push_back(lire(soldes));
            sqlite3_reset(conditionnements);
            sqlite3_reset(soldes);
            for (auto &[article, liste] : parArticle)
                std::stable_sort(liste.begin(), liste.end(), [](const auto &x, const auto &y) { return x[3] < y[3]; });
            benchmark::DoNotOptimize(parArticle.size());
            benchmark::DoNotOptimize(soldesLus.data());
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return lignes.size();
    }

private:
    // Copies the current row, because SQLite's text pointers die at the next step or reset. NULL
    // becomes an empty string, so a column's index in the vector is its index in the SELECT.
    static std::vector<std::string> lire(sqlite3_stmt *s)
    {
        std::vector<std::string> l;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            l.emplace_back(t ? t : "");
        }
        return l;
    }
    // Gives the packagings and balances statements for n articles, prepared on first use and kept,
    // since the number of marks is part of the SQL. The reference stays valid when other sizes are
    // added, as std::map does not move its entries. n must be at least 1.
    std::pair<sqlite3_stmt *, sqlite3_stmt *> &instructions(size_t n)
    {
        auto trouve = m_listes.find(n);
        if (trouve != m_listes.end())
            return trouve->second;
        std::string marques;
        // n = 3 gives "?, ?, ?".
        for (size_t i = 0; i < n; ++i)
            marques += i ? ", ?" : "?";
        std::string marquesSoldes;
        for (size_t i = 0; i < n; ++i)
            marquesSoldes += i ? ", ?" : "?";
        sqlite3_stmt *c = nullptr;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v3(m_db,
            ("SELECT id, article_id, nom, facteur, prix_vente, devise_prix, est_unite_base FROM conditionnements "
             "WHERE article_id IN ("
                + marques + ")")
                .c_str(),
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &c,
            nullptr);
        sqlite3_prepare_v3(m_db,
            ("SELECT agence_id, article_id, quantite FROM soldes WHERE agence_id = ? AND article_id IN ("
                + marquesSoldes + ")")
                .c_str(),
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &s,
            nullptr);
        return m_listes.emplace(n, std::make_pair(c, s)).first->second;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_tous = nullptr;
    sqlite3_stmt *m_recherche = nullptr;
    std::map<size_t, std::pair<sqlite3_stmt *, sqlite3_stmt *>> m_listes;
};

void brut(benchmark::State &etat, QString recherche)
{
    // Opening the connection and preparing the two article statements stay outside the measure.
    // The statements made by instructions() are prepared within the first measured call.
    Brut requetes;
    size_t trouves = 0;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        trouves = requetes.executer(recherche);
        total += std::chrono::steady_clock::now() - debut;
    }
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the mean, so the last run's remains for the others.
    brutParCas()[recherche.toStdString()] = std::chrono::duration<double>(total).count() / double(etat.iterations());
    etat.counters["articles"] = double(trouves);
}
} // namespace

// The raw baseline of each case first: the others report their ratio to it.
BENCHMARK_CAPTURE(brut, sans_recherche, QString())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisse, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseBoucle, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond)->UseRealTime();
// "sav" is found in "savon", the word of 2,000 of the 20,000 names, so the limit of 200 cuts the
// result.
BENCHMARK_CAPTURE(brut, recherche_sav, QStringLiteral("sav"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisse, recherche_sav, QStringLiteral("sav"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseBoucle, recherche_sav, QStringLiteral("sav"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, recherche_sav, QStringLiteral("sav"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// No name contains "zzz" and no reference equals it, so this case measures the search itself, with
// no rows to build.
BENCHMARK_CAPTURE(brut, recherche_sans_resultat, QStringLiteral("zzz"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisse, recherche_sans_resultat, QStringLiteral("zzz"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, recherche_sans_resultat, QStringLiteral("zzz"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Upper case with an accent against names stored as "café": it matches only if the lowering goes
// beyond ASCII.
BENCHMARK_CAPTURE(brut, recherche_accent, QStringLiteral("CAFÉ"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisse, recherche_accent, QStringLiteral("CAFÉ"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    // Must exist before donnees(), which waits on an event loop to fill the database.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv, so whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    (void)donnees();
    // The catalogue was filled just before, so no benchmark's time includes making it.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the Base and removes the temporary directory while the application object still
    // exists. donnees() must not be called after this: its static pointer keeps the old address.
    delete &donnees();
    return 0;
}
