// Till search over 20 000 articles, 60 000 packagings and 20 000 balances: Base::articlesCaisse
// through the worker, beside the same three queries on raw prepared SQLite statements.
#include <QCoreApplication>
#include <QEventLoop>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "CatalogueBench.h"
#include "donnees/base/Base.h"
#include "plateforme/coeur/FuseauLocal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{
using catalogue::agence;
using catalogue::donnees;

// Each call awaited through QCoro::waitFor: a nested QEventLoop made, run and torn down per call.
void articlesCaisse(benchmark::State &etat, std::optional<QString> recherche)
{
    Base &base = *donnees().base;
    size_t trouves = 0;
    catalogue::Centiles centiles;
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        const auto liste = QCoro::waitFor(base.articlesCaisse(agence, recherche));
        centiles.ajouter(std::chrono::steady_clock::now() - debut);
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    centiles.publier(etat);
    etat.counters["articles"] = double(trouves);
}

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
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        bool fini = false;
        auto tache = _lire(&base, recherche, &fini);
        while (!fini)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        centiles.ajouter(std::chrono::steady_clock::now() - debut);
        benchmark::DoNotOptimize(&tache);
    }
    centiles.publier(etat);
}

// The typed layer alone: the same query on this thread, without the hop to the worker and back.
void articlesCaisseSurPlace(benchmark::State &etat, std::optional<QString> recherche)
{
    Connexion connexion(donnees().base->chemin());
    size_t trouves = 0;
    catalogue::Centiles centiles;
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        connexion.executer(QStringLiteral("BEGIN"));
        Transaction transaction(connexion, *donnees().base);
        const auto liste = Base::articlesCaisse(transaction, agence, recherche);
        connexion.executer(QStringLiteral("COMMIT"));
        centiles.ajouter(std::chrono::steady_clock::now() - debut);
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    centiles.publier(etat);
    etat.counters["articles"] = double(trouves);
}

// The same queries on one raw connection, with built-in lower() and no worker hop.
class Brut
{
public:
    Brut()
    {
        sqlite3_open_v2(donnees().base->chemin().toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(m_db,
            "SELECT id, nom, reference, nature, unite_base, seuil_alerte, actif, categorie_id, photo "
            "FROM articles WHERE actif = 1 ORDER BY nom LIMIT 200",
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &m_tous,
            nullptr);
        sqlite3_prepare_v3(m_db,
            "SELECT id, nom, reference, nature, unite_base, seuil_alerte, actif, categorie_id, photo "
            "FROM articles WHERE actif = 1 AND (lower(nom) LIKE ?1 OR reference = ?2) ORDER BY nom LIMIT 200",
            -1,
            SQLITE_PREPARE_PERSISTENT,
            &m_recherche,
            nullptr);
    }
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

    size_t executer(const std::string &recherche)
    {
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *articles = recherche.empty() ? m_tous : m_recherche;
        if (!recherche.empty()) {
            const std::string motif = '%' + recherche + '%';
            sqlite3_bind_text(articles, 1, motif.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(articles, 2, recherche.c_str(), -1, SQLITE_TRANSIENT);
        }
        std::vector<std::vector<std::string>> lignes;
        while (sqlite3_step(articles) == SQLITE_ROW)
            lignes.push_back(lire(articles));
        sqlite3_reset(articles);
        if (!lignes.empty()) {
            auto &[conditionnements, soldes] = instructions(lignes.size());
            for (size_t i = 0; i < lignes.size(); ++i) {
                sqlite3_bind_text(conditionnements, int(i) + 1, lignes[i][0].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(soldes, int(i) + 2, lignes[i][0].c_str(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_bind_text(soldes, 1, "agence-1", -1, SQLITE_STATIC);
            std::vector<std::vector<std::string>> autres;
            while (sqlite3_step(conditionnements) == SQLITE_ROW)
                autres.push_back(lire(conditionnements));
            while (sqlite3_step(soldes) == SQLITE_ROW)
                autres.push_back(lire(soldes));
            sqlite3_reset(conditionnements);
            sqlite3_reset(soldes);
            benchmark::DoNotOptimize(autres.data());
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return lignes.size();
    }

private:
    static std::vector<std::string> lire(sqlite3_stmt *s)
    {
        std::vector<std::string> l;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            l.emplace_back(t ? t : "");
        }
        return l;
    }
    std::pair<sqlite3_stmt *, sqlite3_stmt *> &instructions(size_t n)
    {
        auto trouve = m_listes.find(n);
        if (trouve != m_listes.end())
            return trouve->second;
        std::string marques;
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
                + marques + ") ORDER BY facteur")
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

void brut(benchmark::State &etat, std::string recherche)
{
    Brut requetes;
    size_t trouves = 0;
    for (auto _ : etat)
        trouves = requetes.executer(recherche);
    etat.counters["articles"] = double(trouves);
}
} // namespace

BENCHMARK_CAPTURE(articlesCaisse, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseBoucle, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(brut, sans_recherche, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(articlesCaisse, recherche_sav, QStringLiteral("sav"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseBoucle, recherche_sav, QStringLiteral("sav"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, recherche_sav, QStringLiteral("sav"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(brut, recherche_sav, std::string("sav"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(articlesCaisse, recherche_sans_resultat, QStringLiteral("zzz"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(articlesCaisseSurPlace, recherche_sans_resultat, QStringLiteral("zzz"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(brut, recherche_sans_resultat, std::string("zzz"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(articlesCaisse, recherche_accent, QStringLiteral("CAFÉ"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    (void)donnees();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete &donnees();
    return 0;
}
