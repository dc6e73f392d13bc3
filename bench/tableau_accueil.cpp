// The home dashboard's live queries over a year of history (50 000 sales, 250 000 lines, 2 000 articles with their
// balances): today's sales, the week's sales, the balances and the week's sold lines, each made as the dashboard
// makes it (a live query through the worker, waited for on this thread), beside the same query on a raw prepared
// SQLite statement of its own connection. Then a sale recorded while the four queries live: the time until all four
// have delivered again, beside one raw read of the agency's whole year for scale.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Base.h"
#include "donnees/requetes/ChiffresAccueil.h"
#include "donnees/requetes/RequetesTableau.h"
#include "plateforme/coeur/FuseauLocal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{
constexpr int nombreArticles = 2'000;
constexpr int nombreVentes = 50'000;
constexpr int lignesParVente = 5;
const QString agence = QStringLiteral("ag1");
// The dashboard's day; the history runs over the 365 days before it.
const QDate aujourdhui(2024, 12, 31);

QDateTime momentDeVente(int i)
{
    const qint64 secondesAnnee = 365LL * 24 * 3600;
    return aujourdhui.addDays(1).startOfDay().addSecs(-secondesAnnee + secondesAnnee * i / nombreVentes);
}

struct Donnees {
    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
    int suivante = 0; // id of the next sale the refresh benchmark writes
};

void vendre(Transaction &t, const QString &id, const QDateTime &quand, int graine)
{
    const auto &s = t.schema();
    t.inserer(s.ventes(),
        Changement<Vente>()
            .avec(&Vente::id, id)
            .avec(&Vente::numero, id)
            .avec(&Vente::agenceId, agence)
            .avec(&Vente::devise, graine % 4 == 0 ? QStringLiteral("USD") : QStringLiteral("CDF"))
            .avec(&Vente::total, qint64(5000))
            .avec(&Vente::paye, qint64(5000))
            .avec(&Vente::rendu, qint64(0))
            .avec(&Vente::resteDu, qint64(0))
            .avec(&Vente::statut, QStringLiteral("validee"))
            .avec(&Vente::venduLe, quand)
            .avec(&Vente::etat, graine % 10 == 0 ? QStringLiteral("locale") : QStringLiteral("serveur")));
    for (int j = 0; j < lignesParVente; ++j) {
        const QString article = QStringLiteral("art-%1").arg((graine * 7 + j * 13) % nombreArticles);
        t.inserer(s.venteLignes(),
            Changement<VenteLigne>()
                .avec(&VenteLigne::id, id + u'-' + QString::number(j))
                .avec(&VenteLigne::venteId, id)
                .avec(&VenteLigne::articleId, article)
                .avec(&VenteLigne::conditionnementId, article + QStringLiteral("-c"))
                .avec(&VenteLigne::quantite, QStringLiteral("1"))
                .avec(&VenteLigne::prixUnitaire, qint64(1000))
                .avec(&VenteLigne::montant, qint64(1000)));
    }
}

Donnees &donnees()
{
    static Donnees *d = [] {
        auto *nouvelles = new Donnees;
        nouvelles->base = Base::surFichier(nouvelles->dossier.filePath(Base::nomFichier));
        QCoro::waitFor(nouvelles->base->transaction([](Transaction &t) {
            const auto &s = t.schema();
            for (int i = 0; i < nombreArticles; ++i) {
                const QString id = QStringLiteral("art-%1").arg(i);
                auto article = Changement<Article>()
                                   .avec(&Article::id, id)
                                   .avec(&Article::nom, QStringLiteral("Produit %1").arg(i, 5, 10, QLatin1Char('0')))
                                   .avec(&Article::nature, QStringLiteral("marchandise"))
                                   .avec(&Article::uniteBase, QStringLiteral("piece"));
                article.avec(&Article::seuilAlerte, std::optional<QString>(QStringLiteral("5")));
                t.inserer(s.articles(), article);
                t.inserer(s.soldes(),
                    Changement<Solde>()
                        .avec(&Solde::agenceId, agence)
                        .avec(&Solde::articleId, id)
                        .avec(&Solde::quantite, QString::number(i % 40)));
            }
            for (int i = 0; i < nombreVentes; ++i)
                vendre(t, QStringLiteral("v-%1").arg(i), momentDeVente(i), i);
        }));
        return nouvelles;
    }();
    return *d;
}

// Runs the event loop until every query has a value (or an error) and none is running again.
void attendreValeurs(const std::vector<RequeteVivante *> &requetes)
{
    QEventLoop boucle;
    auto pret = [&] {
        for (RequeteVivante *r : requetes)
            if (r->enChargement())
                return false;
        return true;
    };
    for (RequeteVivante *r : requetes)
        QObject::connect(r, &RequeteVivante::change, &boucle, [&] {
            if (pret())
                boucle.quit();
        });
    if (!pret())
        boucle.exec();
}

std::vector<RequeteVivante *> liste(const RequetesTableau::Accueil &a)
{
    return { a.ventesDuJour, a.ventesSemaine, a.soldes, a.lignesSemaine };
}

// One live query of the dashboard, made and awaited as the dashboard does when its agency or day changes.
template <class F> void vivante(benchmark::State &etat, F fabrique)
{
    Base &base = *donnees().base;
    size_t lignes = 0;
    for (auto _ : etat) {
        QObject parent;
        auto *requete = fabrique(base, &parent);
        attendreValeurs({ requete });
        lignes = requete->valeur().size();
        benchmark::DoNotOptimize(requete->valeur().data());
    }
    etat.counters["lignes"] = double(lignes);
}

const QDateTime debutSemaine = premierJourSemaine(aujourdhui).startOfDay();

void vivanteVentesDuJour(benchmark::State &etat)
{
    vivante(etat, [](Base &b, QObject *p) { return RequetesTableau(b).ventesDuJour(agence, aujourdhui, p); });
}
// The same query for an agency with no sale: the cost of the round trip through the worker alone.
void vivanteSansVente(benchmark::State &etat)
{
    vivante(etat,
        [](Base &b, QObject *p) { return RequetesTableau(b).ventesDuJour(QStringLiteral("aucune"), aujourdhui, p); });
}
void vivanteVentesSemaine(benchmark::State &etat)
{
    vivante(etat, [](Base &b, QObject *p) { return RequetesTableau(b).ventesDepuis(agence, debutSemaine, p); });
}
void vivanteSoldes(benchmark::State &etat)
{
    vivante(etat, [](Base &b, QObject *p) { return b.soldesAgence(agence, p); });
}
void vivanteLignesSemaine(benchmark::State &etat)
{
    vivante(etat, [](Base &b, QObject *p) { return RequetesTableau(b).lignesVenduesDepuis(agence, debutSemaine, p); });
}

// The four together, as the dashboard makes them, and its figures computed from them.
void vivantesTableau(benchmark::State &etat)
{
    Base &base = *donnees().base;
    const VersPrincipale conversion(
        QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), *Decimal::lire(u"2800")));
    for (auto _ : etat) {
        QObject parent;
        const RequetesTableau::Accueil a = RequetesTableau(base).accueil(agence, aujourdhui, &parent);
        attendreValeurs(liste(a));
        benchmark::DoNotOptimize(totalDuJour(a.ventesDuJour->valeur(), conversion));
        benchmark::DoNotOptimize(ventesParJour(premierJourSemaine(aujourdhui), a.ventesSemaine->valeur(), conversion));
        benchmark::DoNotOptimize(alertesStock(a.soldes->valeur()));
        benchmark::DoNotOptimize(ventesParProduit(a.lignesSemaine->valeur(), conversion));
    }
}

// A sale recorded while the dashboard shows: from the write until the four queries have delivered again.
void nouvelleVente(benchmark::State &etat)
{
    Donnees &d = donnees();
    Base &base = *d.base;
    QObject parent;
    const RequetesTableau::Accueil a = RequetesTableau(base).accueil(agence, aujourdhui, &parent);
    attendreValeurs(liste(a));
    for (auto _ : etat) {
        const int graine = d.suivante++;
        QEventLoop boucle;
        int livrees = 0;
        for (RequeteVivante *r : liste(a))
            QObject::connect(r, &RequeteVivante::change, &boucle, [&] {
                if (++livrees == 4)
                    boucle.quit();
            });
        QCoro::waitFor(base.transaction([graine](Transaction &t) {
            vendre(t, QStringLiteral("n-%1").arg(graine), aujourdhui.startOfDay().addSecs(3600 + graine), graine);
            t.mettreAJour(t.schema().soldes(),
                Changement<Solde>().avec(&Solde::quantite, QString::number(graine % 40)),
                t.schema().soldes().col(&Solde::agenceId).egal(agence)
                    && t.schema()
                           .soldes()
                           .col(&Solde::articleId)
                           .egal(QStringLiteral("art-%1").arg(graine % nombreArticles)));
        }));
        if (livrees < 4)
            boucle.exec();
    }
    etat.counters["ventesDuJour"] = double(a.ventesDuJour->valeur().size());
}

// The same four queries on one raw connection, every column read as text.
class Brut
{
public:
    Brut()
    {
        sqlite3_open_v2(donnees().base->chemin().toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    }
    ~Brut()
    {
        for (sqlite3_stmt *s : m_instructions)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    Brut(const Brut &) = delete;
    Brut &operator=(const Brut &) = delete;

    sqlite3_stmt *preparer(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        m_instructions.push_back(s);
        return s;
    }
    size_t lire(sqlite3_stmt *s, const std::vector<qint64> &entiers, const char *agenceLue = "ag1")
    {
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(s, 1, agenceLue, -1, SQLITE_STATIC);
        for (size_t i = 0; i < entiers.size(); ++i)
            sqlite3_bind_int64(s, int(i) + 2, entiers[i]);
        std::vector<std::vector<std::string>> lignes;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> l;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
                l.emplace_back(t ? t : "");
            }
            lignes.push_back(std::move(l));
        }
        sqlite3_reset(s);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(lignes.data());
        return lignes.size();
    }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_instructions;
};

void brut(benchmark::State &etat, const char *sql, std::vector<qint64> entiers)
{
    Brut b;
    sqlite3_stmt *s = b.preparer(sql);
    size_t lignes = 0;
    for (auto _ : etat)
        lignes = b.lire(s, entiers);
    etat.counters["lignes"] = double(lignes);
}

void brutVentesDuJour(benchmark::State &etat)
{
    brut(etat,
        "SELECT strftime('%Y%m%d', vendu_le, 'unixepoch', 'localtime') + 0, devise, total FROM ventes "
        "WHERE agence_id = ?1 AND vendu_le >= ?2 AND statut = 'validee' AND etat NOT IN ('refusee', 'abandonnee') "
        "AND vendu_le < ?3",
        { aujourdhui.startOfDay().toSecsSinceEpoch(), aujourdhui.addDays(1).startOfDay().toSecsSinceEpoch() });
}
void brutSansVente(benchmark::State &etat)
{
    Brut b;
    sqlite3_stmt *s = b.preparer(
        "SELECT strftime('%Y%m%d', vendu_le, 'unixepoch', 'localtime') + 0, devise, total FROM ventes "
        "WHERE agence_id = ?1 AND vendu_le >= ?2 AND statut = 'validee' AND etat NOT IN ('refusee', 'abandonnee') "
        "AND vendu_le < ?3");
    const std::vector<qint64> entiers{ aujourdhui.startOfDay().toSecsSinceEpoch(),
        aujourdhui.addDays(1).startOfDay().toSecsSinceEpoch() };
    for (auto _ : etat)
        benchmark::DoNotOptimize(b.lire(s, entiers, "aucune"));
}
// The week's two queries read what the charts use of the counted sales, the sale's local day included.
void brutVentesSemaine(benchmark::State &etat)
{
    brut(etat,
        "SELECT strftime('%Y%m%d', vendu_le, 'unixepoch', 'localtime') + 0, devise, total FROM ventes "
        "WHERE agence_id = ?1 AND vendu_le >= ?2 AND statut = 'validee' AND etat NOT IN ('refusee', 'abandonnee')",
        { debutSemaine.toSecsSinceEpoch() });
}
void brutSoldes(benchmark::State &etat)
{
    brut(etat,
        "SELECT articles.*, soldes.* FROM articles JOIN soldes ON soldes.article_id = articles.id "
        "WHERE soldes.agence_id = ?1 ORDER BY articles.nom",
        {});
}
void brutLignesSemaine(benchmark::State &etat)
{
    brut(etat,
        "SELECT ventes.devise, vente_lignes.montant, articles.rowid, articles.nom FROM ventes "
        "JOIN vente_lignes ON vente_lignes.vente_id = ventes.id JOIN articles ON articles.id = vente_lignes.article_id "
        "WHERE ventes.agence_id = ?1 AND ventes.vendu_le >= ?2 AND ventes.statut = 'validee' "
        "AND ventes.etat NOT IN ('refusee', 'abandonnee')",
        { debutSemaine.toSecsSinceEpoch() });
}
// For scale: what re-reading the agency's whole year would cost.
void brutAnneeEntiere(benchmark::State &etat)
{
    brut(etat,
        "SELECT ventes.*, vente_lignes.* FROM ventes JOIN vente_lignes ON vente_lignes.vente_id = ventes.id "
        "WHERE ventes.agence_id = ?1",
        {});
}

}

BENCHMARK(brutVentesDuJour)->Unit(benchmark::kMillisecond);
BENCHMARK(vivanteVentesDuJour)->Unit(benchmark::kMillisecond);
BENCHMARK(brutSansVente)->Unit(benchmark::kMillisecond);
BENCHMARK(vivanteSansVente)->Unit(benchmark::kMillisecond);
BENCHMARK(brutVentesSemaine)->Unit(benchmark::kMillisecond);
BENCHMARK(vivanteVentesSemaine)->Unit(benchmark::kMillisecond);
BENCHMARK(brutSoldes)->Unit(benchmark::kMillisecond);
BENCHMARK(vivanteSoldes)->Unit(benchmark::kMillisecond);
BENCHMARK(brutLignesSemaine)->Unit(benchmark::kMillisecond);
BENCHMARK(vivanteLignesSemaine)->Unit(benchmark::kMillisecond);
BENCHMARK(vivantesTableau)->Unit(benchmark::kMillisecond);
BENCHMARK(nouvelleVente)->Unit(benchmark::kMillisecond);
BENCHMARK(brutAnneeEntiere)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    QCoreApplication application(argc, argv);
    donnees();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
