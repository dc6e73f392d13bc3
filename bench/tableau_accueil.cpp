// The home dashboard's live queries over a year of history (50 000 sales, 250 000 lines, 2 000 articles with their
// balances): today's sales, the week's sales, the balances and the week's sold lines, each made as the dashboard
// makes it (a live query through the worker, waited for on this thread), beside the same query on a raw prepared
// SQLite statement of its own connection (x_brut: the ratio to it). Then a sale recorded while the four queries live:
// the time until all four have delivered again, beside the same sale written and the four queries read again on the
// raw connection; the sale is taken back out after each iteration, untimed, so that today keeps its size. And one
// raw read of the agency's whole year for scale.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>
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
// These sizes fix the load of the whole run: 50 000 sales of 5 lines give 250 000 lines, and about
// 137 sales fall on a day of the history. The totals written by vendre assume 5 lines of 1000, so
// a change of lignesParVente calls for a new total there and in the raw INSERT.
constexpr int nombreArticles = 2'000;
constexpr int nombreVentes = 50'000;
constexpr int lignesParVente = 5;
// Brut::lire repeats this identifier as its default argument, so the two must stay equal or the
// raw queries would read another agency than the live ones.
const QString agence = QStringLiteral("ag1");
// The dashboard's day; the history runs over the 365 days before it.
const QDate aujourdhui(2024, 12, 31);

// Spreads the sales evenly over the 365 days that end at the midnight closing aujourdhui, one
// about every 630.7 seconds. Sale 0 falls exactly 365 days before that midnight. Sale 49 999 gets
// 31 535 369 of the 31 536 000 seconds, which is 631 seconds before it, so the last sales belong
// to the dashboard's day.
QDateTime momentDeVente(int i)
{
    // The LL suffix keeps the product below in 64 bits: for the last sales, secondesAnnee * i
    // passes 1.5 million million, far beyond an int.
    const qint64 secondesAnnee = 365LL * 24 * 3600;
    return aujourdhui.addDays(1).startOfDay().addSecs(-secondesAnnee + secondesAnnee * i / nombreVentes);
}

// The order of the members matters: they are destroyed in reverse, so the base would be closed
// before the directory holding its file is removed.
struct Donnees {
    QTemporaryDir dossier;
    std::unique_ptr<Base> base;
    int suivante = 0; // seed of the next sale the refresh benchmarks write
};

// The raw baselines' mean times, in seconds, by name; each runs before the benchmark that reports its ratio.
std::map<std::string, double> &brutes()
{
    // A function-local static is built at the first call, whatever the order in which the globals
    // are initialised.
    static std::map<std::string, double> m;
    return m;
}

// Call it after the benchmark loop, when iterations() holds the number of passes that total was
// summed over.
double moyenne(const benchmark::State &etat, std::chrono::steady_clock::duration total)
{
    return std::chrono::duration<double>(total).count() / double(etat.iterations());
}

// Publishes x_brut, the mean time of this benchmark divided by the sum of the named baselines.
// With baselines of 2 ms and 3 ms and a mean of 10 ms, x_brut is 2.
void rapporter(benchmark::State &etat, std::chrono::steady_clock::duration total, std::vector<std::string> bases)
{
    double somme = 0;
    for (const auto &nom : bases) {
        const auto trouve = brutes().find(nom);
        // A baseline is missing when a filter on the command line left its benchmark out. The
        // counter is then omitted, since a ratio to a partial sum would mislead.
        if (trouve == brutes().end())
            return;
        somme += trouve->second;
    }
    if (somme > 0)
        etat.counters["x_brut"] = moyenne(etat, total) / somme;
}

// Writes one sale and its lines inside the caller's transaction. The result depends on id, quand
// and graine alone, so brutNouvelleVente can write the same rows in SQL; a change to a value here
// must be repeated there. One seed in four gives a sale in USD and one in ten the state "locale";
// neither state is among those the raw queries exclude, so they count these sales.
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
    // The lines add up to the total above: 5 times 1000 makes 5000.
    for (int j = 0; j < lignesParVente; ++j) {
        // The step of 13 gives the five lines of a sale five different articles. Seed 300 starts
        // at 2100 % 2000 and sells art-100, art-113, art-126, art-139 and art-152.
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

// Returns the one data set that the benchmarks share, built at the first call. What a benchmark
// writes therefore stays visible to those that run later, which is why the two sale benchmarks
// undo their writes.
Donnees &donnees()
{
    static Donnees *d = [] {
        auto *nouvelles = new Donnees;
        nouvelles->base = Base::surFichier(nouvelles->dossier.filePath(Base::nomFichier));
        // The articles, balances and sales go in as one transaction, and waitFor blocks here until
        // it has ended, so no caller sees a half-filled base.
        QCoro::waitFor(nouvelles->base->transaction([](Transaction &t) {
            const auto &s = t.schema();
            for (int i = 0; i < nombreArticles; ++i) {
                const QString id = QStringLiteral("art-%1").arg(i);
                // The number in the name is padded to five digits, as in Produit 00007, so that
                // sorting by name gives the same order as sorting by number.
                auto article = Changement<Article>()
                                   .avec(&Article::id, id)
                                   .avec(&Article::nom, QStringLiteral("Produit %1").arg(i, 5, 10, QLatin1Char('0')))
                                   .avec(&Article::nature, QStringLiteral("marchandise"))
                                   .avec(&Article::uniteBase, QStringLiteral("piece"));
                article.avec(&Article::seuilAlerte, std::optional<QString>(QStringLiteral("5")));
                t.inserer(s.articles(), article);
                // The opening balance is i % 40, so article 87 starts at 7. The sale benchmarks
                // put a balance back with this same formula; change it in the three places
                // together.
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
    // The loop is also the context object of the connections below. They end when it is destroyed,
    // so a later change signal cannot reach lambdas whose captured locals are gone.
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
    // If the queries are already loaded, no further signal is due and exec() would never return,
    // hence this test before entering the loop.
    if (!pret())
        boucle.exec();
}

// The order matches the baselines' names in vivantesTableau, and the number of entries is the 4
// that ecrireEtAttendre counts up to.
std::vector<RequeteVivante *> liste(const RequetesTableau::Accueil &a)
{
    return { a.ventesDuJour, a.ventesSemaine, a.soldes, a.lignesSemaine };
}

// One live query of the dashboard, made and awaited as the dashboard does when its agency or day changes.
template <class F> void vivante(benchmark::State &etat, const char *brute, F fabrique)
{
    Base &base = *donnees().base;
    size_t lignes = 0;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        // The parent lives for a single iteration, so a new query is made each time. It is
        // destroyed at the end of the loop body, after total has been taken, and its destruction
        // does not enter x_brut.
        QObject parent;
        auto *requete = fabrique(base, &parent);
        attendreValeurs({ requete });
        lignes = requete->valeur().size();
        benchmark::DoNotOptimize(requete->valeur().data());
        total += std::chrono::steady_clock::now() - debut;
    }
    rapporter(etat, total, { brute });
    etat.counters["lignes"] = double(lignes);
}

// The live and the raw benchmarks of the week's queries both start from this instant, so that they
// cover the same period.
const QDateTime debutSemaine = premierJourSemaine(aujourdhui).startOfDay();

void vivanteVentesDuJour(benchmark::State &etat)
{
    vivante(etat, "VentesDuJour", [](Base &b, QObject *p) {
        return RequetesTableau(b).ventesDuJour(agence, aujourdhui, p);
    });
}
// The same query for an agency with no sale: the cost of the round trip through the worker alone.
void vivanteSansVente(benchmark::State &etat)
{
    vivante(etat, "SansVente", [](Base &b, QObject *p) {
        return RequetesTableau(b).ventesDuJour(QStringLiteral("aucune"), aujourdhui, p);
    });
}
void vivanteVentesSemaine(benchmark::State &etat)
{
    vivante(etat, "VentesSemaine", [](Base &b, QObject *p) {
        return RequetesTableau(b).ventesDepuis(agence, debutSemaine, p);
    });
}
void vivanteSoldes(benchmark::State &etat)
{
    // The balances come straight from Base, whereas the other live queries go through
    // RequetesTableau.
    vivante(etat, "Soldes", [](Base &b, QObject *p) { return b.soldesAgence(agence, p); });
}
void vivanteLignesSemaine(benchmark::State &etat)
{
    vivante(etat, "LignesSemaine", [](Base &b, QObject *p) {
        return RequetesTableau(b).lignesVenduesDepuis(agence, debutSemaine, p);
    });
}

// The four together, as the dashboard makes them, and its figures computed from them.
void vivantesTableau(benchmark::State &etat)
{
    Base &base = *donnees().base;
    // One sale in four is in USD, so the figures below need a rate to add the amounts up in CDF.
    const VersPrincipale conversion(
        QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), *Decimal::lire(u"2800")));
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        QObject parent;
        const RequetesTableau::Accueil a = RequetesTableau(base).accueil(agence, aujourdhui, &parent);
        attendreValeurs(liste(a));
        // The figures are computed before the clock is read, and DoNotOptimize keeps the compiler
        // from dropping results that nothing else uses.
        benchmark::DoNotOptimize(totalDuJour(a.ventesDuJour->valeur(), conversion));
        benchmark::DoNotOptimize(ventesParJour(premierJourSemaine(aujourdhui), a.ventesSemaine->valeur(), conversion));
        benchmark::DoNotOptimize(alertesStock(a.soldes->valeur()));
        benchmark::DoNotOptimize(ventesParProduit(a.lignesSemaine->valeur(), conversion));
        total += std::chrono::steady_clock::now() - debut;
    }
    // The raw queries do not compute the figures: the ratio includes that work.
    rapporter(etat, total, { "VentesDuJour", "VentesSemaine", "Soldes", "LignesSemaine" });
}

// The prefix "n-" keeps these sales apart from the history's "v-" identifiers.
QString idNouvelle(int graine)
{
    return QStringLiteral("n-%1").arg(graine);
}

// Seeds past the last article wrap around: 2050 gives art-50.
QString articleDe(int graine)
{
    return QStringLiteral("art-%1").arg(graine % nombreArticles);
}

// Runs `ecrire` in a transaction and the event loop until the four queries have each delivered again.
template <class F> void ecrireEtAttendre(Base &base, const RequetesTableau::Accueil &a, F ecrire)
{
    QEventLoop boucle;
    int livrees = 0;
    // The connections are made before the write, so that a delivery arriving while the transaction
    // is still awaited is counted too.
    for (RequeteVivante *r : liste(a))
        QObject::connect(r, &RequeteVivante::change, &boucle, [&] {
            if (++livrees == 4)
                boucle.quit();
        });
    QCoro::waitFor(base.transaction(std::move(ecrire)));
    // Queries may deliver while waitFor is running. A quit() sent before exec() has no effect on
    // it, so the loop is entered only if deliveries are still due.
    if (livrees < 4)
        boucle.exec();
}

// A sale recorded while the dashboard shows: from the write until the four queries have delivered again. The sale
// is then taken out and its balance put back (untimed, both written so that all four queries run again), so every
// iteration finds the same data.
void nouvelleVente(benchmark::State &etat)
{
    Donnees &d = donnees();
    Base &base = *d.base;
    QObject parent;
    // The parent stands outside the loop: the same four queries stay alive over the iterations,
    // and what is timed is their refresh, not their creation.
    const RequetesTableau::Accueil a = RequetesTableau(base).accueil(agence, aujourdhui, &parent);
    attendreValeurs(liste(a));
    const size_t ventesDuJour = a.ventesDuJour->valeur().size();
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        // The counter lives in the shared data and brutNouvelleVente draws from it too, so a seed,
        // and with it a sale's identifier, is not used twice even when the library calls a
        // benchmark again with more iterations.
        const int graine = d.suivante++;
        const auto debut = std::chrono::steady_clock::now();
        ecrireEtAttendre(base, a, [graine](Transaction &t) {
            // The sale falls between 01:00:00 and 01:59:59 of the dashboard's day, so it enters
            // both today's sales and the week's. Seed 3700 gives 01:01:40.
            vendre(t, idNouvelle(graine), aujourdhui.startOfDay().addSecs(3600 + graine % 3600), graine);
            // Quantities from 1000 to 1039 cannot equal an opening balance, which lies between 0
            // and 39, so the row really changes.
            t.mettreAJour(t.schema().soldes(),
                Changement<Solde>().avec(&Solde::quantite, QString::number(graine % 40 + 1000)),
                t.schema().soldes().col(&Solde::agenceId).egal(agence)
                    && t.schema().soldes().col(&Solde::articleId).egal(articleDe(graine)));
        });
        total += std::chrono::steady_clock::now() - debut;
        // total has already been taken; the pause keeps the clean-up out of the time that the
        // library itself reports.
        etat.PauseTiming();
        // Waiting for the deliveries of the removal as well keeps them from being counted as those
        // of the next iteration's sale.
        ecrireEtAttendre(base, a, [graine](Transaction &t) {
            const auto &s = t.schema();
            // The lines go first, so that none is left pointing to a deleted sale.
            t.supprimer(s.venteLignes(), s.venteLignes().col(&VenteLigne::venteId).egal(idNouvelle(graine)));
            t.supprimer(s.ventes(), s.ventes().col(&Vente::id).egal(idNouvelle(graine)));
            const int i = graine % nombreArticles;
            // This restores what donnees wrote. For seed 2050, i is 50 and art-50 goes from 1010
            // back to 10.
            t.mettreAJour(s.soldes(),
                Changement<Solde>().avec(&Solde::quantite, QString::number(i % 40)),
                s.soldes().col(&Solde::agenceId).egal(agence) && s.soldes().col(&Solde::articleId).egal(articleDe(i)));
        });
        etat.ResumeTiming();
    }
    rapporter(etat, total, { "NouvelleVente" });
    // The last removal has been delivered by now, so a different count means that the sales were
    // not taken back out and that the iterations did not work on equal data.
    if (a.ventesDuJour->valeur().size() != ventesDuJour)
        etat.SkipWithError("les ventes du jour ont changé de nombre");
    etat.counters["ventesDuJour"] = double(a.ventesDuJour->valeur().size());
}

// The same four queries on one raw connection, every column read as text.
class Brut
{
public:
    Brut()
    {
        sqlite3_open_v2(donnees().base->chemin().toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // A negative cache_size is in KiB, so this connection gets a page cache of 64 MiB.
        sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    }
    ~Brut()
    {
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // they go first.
        for (sqlite3_stmt *s : m_instructions)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    // A copy would finalize the same statements and close the same connection a second time.
    Brut(const Brut &) = delete;
    Brut &operator=(const Brut &) = delete;

    void executer(const char *sql)
    {
        sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_stmt *preparer(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        m_instructions.push_back(s);
        return s;
    }
    // Runs a prepared query once and copies its rows. The agency is bound to ?1 and the integers
    // to ?2 onwards, so { start, end } fills ?2 and ?3. It opens its own transaction and must not
    // be called inside another, since SQLite does not nest BEGIN.
    size_t lire(sqlite3_stmt *s, const std::vector<qint64> &entiers, const char *agenceLue = "ag1")
    {
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so agenceLue must outlive
        // its use by the statement; the string literals passed here do.
        sqlite3_bind_text(s, 1, agenceLue, -1, SQLITE_STATIC);
        for (size_t i = 0; i < entiers.size(); ++i)
            sqlite3_bind_int64(s, int(i) + 2, entiers[i]);
        std::vector<std::vector<std::string>> lignes;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> l;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                // The text belongs to SQLite and is valid only until the next step, hence the
                // copy. A NULL column comes back as a null pointer and is stored as an empty
                // string.
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
                l.emplace_back(t ? t : "");
            }
            lignes.push_back(std::move(l));
        }
        // Without the reset, the next call could not bind new values to this statement.
        sqlite3_reset(s);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(lignes.data());
        return lignes.size();
    }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_instructions;
};

// Times one raw query and stores its mean under nom for rapporter. The statement is prepared
// before the loop, so the baseline holds no preparation cost.
void brut(benchmark::State &etat, const char *nom, const char *sql, std::vector<qint64> entiers)
{
    Brut b;
    sqlite3_stmt *s = b.preparer(sql);
    size_t lignes = 0;
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        lignes = b.lire(s, entiers);
        total += std::chrono::steady_clock::now() - debut;
    }
    // The library may call the function several times while it looks for an iteration count; each
    // call overwrites the mean, and the last one stays.
    brutes()[nom] = moyenne(etat, total);
    etat.counters["lignes"] = double(lignes);
}

// The raw forms of the dashboard's four queries: the week's two read what the charts use of the counted sales, the
// sale's local day included.
const char *const requeteVentesDuJour =
    "SELECT strftime('%Y%m%d', vendu_le, 'unixepoch', 'localtime') + 0, devise, total FROM ventes "
    "WHERE agence_id = ?1 AND vendu_le >= ?2 AND statut = 'validee' AND etat NOT IN ('refusee', 'abandonnee') "
    "AND vendu_le < ?3";
// It has no upper bound, unlike the day's query, so it takes one integer. Adding 0 turns the text
// that strftime returns into a number, such as 20241231.
const char *const requeteVentesSemaine =
    "SELECT strftime('%Y%m%d', vendu_le, 'unixepoch', 'localtime') + 0, devise, total FROM ventes "
    "WHERE agence_id = ?1 AND vendu_le >= ?2 AND statut = 'validee' AND etat NOT IN ('refusee', 'abandonnee')";
// One row per article, as donnees writes one balance for each. It takes no integer, so it is read
// with an empty list.
const char *const requeteSoldes = "SELECT articles.*, soldes.* FROM articles JOIN soldes ON soldes.article_id = "
                                  "articles.id WHERE soldes.agence_id = ?1 ORDER BY articles.nom";
// One row per sold line, so a sale yields five rows, each carrying its sale's currency and its
// article's name.
const char *const requeteLignesSemaine =
    "SELECT ventes.devise, vente_lignes.montant, articles.rowid, articles.nom FROM ventes "
    "JOIN vente_lignes ON vente_lignes.vente_id = ventes.id JOIN articles ON articles.id = vente_lignes.article_id "
    "WHERE ventes.agence_id = ?1 AND ventes.vendu_le >= ?2 AND ventes.statut = 'validee' "
    "AND ventes.etat NOT IN ('refusee', 'abandonnee')";

void brutVentesDuJour(benchmark::State &etat)
{
    brut(etat,
        "VentesDuJour",
        requeteVentesDuJour,
        { aujourdhui.startOfDay().toSecsSinceEpoch(), aujourdhui.addDays(1).startOfDay().toSecsSinceEpoch() });
}
void brutSansVente(benchmark::State &etat)
{
    // Written out because brut has no parameter for the agency. The query and its bounds are those
    // of brutVentesDuJour, and no sale has the agency "aucune".
    Brut b;
    sqlite3_stmt *s = b.preparer(requeteVentesDuJour);
    const std::vector<qint64> entiers{ aujourdhui.startOfDay().toSecsSinceEpoch(),
        aujourdhui.addDays(1).startOfDay().toSecsSinceEpoch() };
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(b.lire(s, entiers, "aucune"));
        total += std::chrono::steady_clock::now() - debut;
    }
    brutes()["SansVente"] = moyenne(etat, total);
}
void brutVentesSemaine(benchmark::State &etat)
{
    brut(etat, "VentesSemaine", requeteVentesSemaine, { debutSemaine.toSecsSinceEpoch() });
}
void brutSoldes(benchmark::State &etat)
{
    brut(etat, "Soldes", requeteSoldes, {});
}
void brutLignesSemaine(benchmark::State &etat)
{
    brut(etat, "LignesSemaine", requeteLignesSemaine, { debutSemaine.toSecsSinceEpoch() });
}
// The sale of nouvelleVente written on the raw connection, then the dashboard's four queries read again on it; the
// sale taken back out untimed.
void brutNouvelleVente(benchmark::State &etat)
{
    Donnees &d = donnees();
    Brut b;
    // The parameter ?1 serves for both id and numero, as vendre gives them the same value.
    sqlite3_stmt *vente = b.preparer(
        "INSERT INTO ventes (id, numero, agence_id, devise, total, paye, rendu, reste_du, statut, vendu_le, etat) "
        "VALUES (?1, ?1, ?2, ?3, 5000, 5000, 0, 0, 'validee', ?4, ?5)");
    sqlite3_stmt *ligne = b.preparer(
        "INSERT INTO vente_lignes (id, vente_id, article_id, conditionnement_id, quantite, prix_unitaire, montant) "
        "VALUES (?1, ?2, ?3, ?4, '1', 1000, 1000)");
    sqlite3_stmt *solde = b.preparer("UPDATE soldes SET quantite = ?3 WHERE agence_id = ?1 AND article_id = ?2");
    sqlite3_stmt *sansLignes = b.preparer("DELETE FROM vente_lignes WHERE vente_id = ?1");
    sqlite3_stmt *sansVente = b.preparer("DELETE FROM ventes WHERE id = ?1");
    // Binds the values to ?1, ?2 and so on in list order, then runs the statement. One step is
    // enough, because these statements return no rows. The numbers count, not their place in the
    // SQL: for solde the list is agency, article, quantity, although ?3 is written first.
    const auto lier = [](sqlite3_stmt *s, std::initializer_list<std::variant<std::string, qint64>> valeurs) {
        int i = 1;
        for (const auto &v : valeurs) {
            if (const auto *texte = std::get_if<std::string>(&v))
                sqlite3_bind_text(s, i++, texte->data(), int(texte->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(s, i++, std::get<qint64>(v));
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    // The positions are tied to the reads in the loop: the first takes the two bounds of jour, the
    // third none, and the other two the start of the week.
    sqlite3_stmt *requetes[] = { b.preparer(requeteVentesDuJour),
        b.preparer(requeteVentesSemaine),
        b.preparer(requeteSoldes),
        b.preparer(requeteLignesSemaine) };
    const std::vector<qint64> jour{ aujourdhui.startOfDay().toSecsSinceEpoch(),
        aujourdhui.addDays(1).startOfDay().toSecsSinceEpoch() };
    const std::vector<qint64> semaine{ debutSemaine.toSecsSinceEpoch() };
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const int graine = d.suivante++;
        const std::string id = idNouvelle(graine).toStdString();
        const std::string article = articleDe(graine).toStdString();
        const auto debut = std::chrono::steady_clock::now();
        // IMMEDIATE takes the write lock at once instead of at the first INSERT. The sale, its
        // five lines and the balance then share one commit, like the single transaction of
        // nouvelleVente.
        b.executer("BEGIN IMMEDIATE");
        lier(vente,
            { id,
                agence.toStdString(),
                std::string(graine % 4 == 0 ? "USD" : "CDF"),
                aujourdhui.startOfDay().addSecs(3600 + graine % 3600).toSecsSinceEpoch(),
                std::string(graine % 10 == 0 ? "locale" : "serveur") });
        for (int j = 0; j < lignesParVente; ++j) {
            const std::string vendu = "art-" + std::to_string((graine * 7 + j * 13) % nombreArticles);
            lier(ligne, { id + '-' + std::to_string(j), id, vendu, vendu + "-c" });
        }
        lier(solde, { agence.toStdString(), article, std::to_string(graine % 40 + 1000) });
        // The commit has to come before the reads, because lire begins a transaction of its own.
        b.executer("COMMIT");
        benchmark::DoNotOptimize(b.lire(requetes[0], jour));
        benchmark::DoNotOptimize(b.lire(requetes[1], semaine));
        benchmark::DoNotOptimize(b.lire(requetes[2], {}));
        benchmark::DoNotOptimize(b.lire(requetes[3], semaine));
        total += std::chrono::steady_clock::now() - debut;
        etat.PauseTiming();
        b.executer("BEGIN IMMEDIATE");
        lier(sansLignes, { id });
        lier(sansVente, { id });
        const int i = graine % nombreArticles;
        lier(solde, { agence.toStdString(), articleDe(i).toStdString(), std::to_string(i % 40) });
        b.executer("COMMIT");
        etat.ResumeTiming();
    }
    brutes()["NouvelleVente"] = moyenne(etat, total);
}

// For scale: what re-reading the agency's whole year would cost.
void brutAnneeEntiere(benchmark::State &etat)
{
    brut(etat,
        "AnneeEntiere",
        "SELECT ventes.*, vente_lignes.* FROM ventes JOIN vente_lignes ON vente_lignes.vente_id = ventes.id "
        "WHERE ventes.agence_id = ?1",
        {});
}

}

// Benchmarks run in the order of registration, so a raw one must stay above the live one that
// divides by it. A filter that selects a live benchmark alone still times it, but without x_brut.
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
// Needs the means of four raw benchmarks, so it comes after them all.
BENCHMARK(vivantesTableau)->Unit(benchmark::kMillisecond);
BENCHMARK(brutNouvelleVente)->Unit(benchmark::kMillisecond);
BENCHMARK(nouvelleVente)->Unit(benchmark::kMillisecond);
BENCHMARK(brutAnneeEntiere)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    // The event loops and the awaited transactions need the application object, so it is created
    // before the data.
    QCoreApplication application(argc, argv);
    // Filling the base here keeps that work out of the first benchmark's time.
    donnees();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
