// Till search over 20 000 articles, 60 000 packagings and 20 000 balances: Base::articlesCaisse
// through the worker, beside the same three queries on raw prepared SQLite statements.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Base.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{
constexpr int nombreArticles = 20'000;
const char *const mots[] = { "pain", "lait", "riz", "savon", "huile", "sucre", "sel", "farine", "beurre", "café" };
const QString agence = QStringLiteral("agence-1");

struct Donnees {
    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
};

Donnees &donnees()
{
    static Donnees *d = [] {
        auto *nouvelles = new Donnees;
        nouvelles->base = Base::surFichier(nouvelles->dossier.filePath(Base::nomFichier));
        QCoro::waitFor(nouvelles->base->transaction([](Transaction &t) {
            const auto &s = t.schema();
            for (int i = 0; i < nombreArticles; ++i) {
                const QString id = QStringLiteral("art-%1").arg(i);
                const QString nom = QStringLiteral("Produit %1 %2")
                                        .arg(i, 5, 10, QLatin1Char('0'))
                                        .arg(QString::fromUtf8(mots[i % 10]));
                auto article = Changement<Article>()
                                   .avec(&Article::id, id)
                                   .avec(&Article::nom, nom)
                                   .avec(&Article::nature, QStringLiteral("marchandise"))
                                   .avec(&Article::uniteBase, QStringLiteral("piece"));
                article.avec(&Article::reference, QStringLiteral("REF-%1").arg(i));
                t.inserer(s.articles(), article);
                const char *facteurs[] = { "1", "6", "12" };
                for (int j = 0; j < 3; ++j) {
                    auto c = Changement<Conditionnement>()
                                 .avec(&Conditionnement::id, QStringLiteral("%1-c%2").arg(id).arg(j))
                                 .avec(&Conditionnement::articleId, id)
                                 .avec(&Conditionnement::nom, QStringLiteral("c"))
                                 .avec(&Conditionnement::facteur, QString::fromUtf8(facteurs[j]));
                    c.avec(&Conditionnement::estUniteBase, j == 0)
                        .avec(&Conditionnement::prixVente, qint64(100 * (j + 1)))
                        .avec(&Conditionnement::devisePrix, QStringLiteral("USD"));
                    t.inserer(s.conditionnements(), c);
                }
                t.inserer(s.soldes(),
                    Changement<Solde>()
                        .avec(&Solde::agenceId, agence)
                        .avec(&Solde::articleId, id)
                        .avec(&Solde::quantite, QString::number(i % 50)));
            }
        }));
        return nouvelles;
    }();
    return *d;
}

void articlesCaisse(benchmark::State &etat, std::optional<QString> recherche)
{
    Base &base = *donnees().base;
    size_t trouves = 0;
    for (auto _ : etat) {
        const auto liste = QCoro::waitFor(base.articlesCaisse(agence, recherche));
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    etat.counters["articles"] = double(trouves);
}

// The typed layer alone: the same query on this thread, without the hop to the worker and back.
void articlesCaisseSurPlace(benchmark::State &etat, std::optional<QString> recherche)
{
    Connexion connexion(donnees().base->chemin());
    size_t trouves = 0;
    for (auto _ : etat) {
        connexion.executer(QStringLiteral("BEGIN"));
        Transaction transaction(connexion, *donnees().base);
        const auto liste = Base::articlesCaisse(transaction, agence, recherche);
        connexion.executer(QStringLiteral("COMMIT"));
        trouves = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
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
BENCHMARK_CAPTURE(articlesCaisseSurPlace, sans_recherche, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(brut, sans_recherche, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(articlesCaisse, recherche_sav, QStringLiteral("sav"))->Unit(benchmark::kMillisecond)->UseRealTime();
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
