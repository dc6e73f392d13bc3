// The stock screen over 20 000 balances of one agency, shown at 1366 × 820: switching between "Tous" and
// "Sous le seuil" (the view's layout and the paint of its first screenful), and scrolling one screenful, beside the
// paint of the same screenful without any change, which every figure includes (x_peinture: the ratio to it). Each
// benchmark starts from the same state: "Tous", laid out, at the top. A switch must fit in one frame (16.7 ms at
// 60 Hz).
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <chrono>

#include <QCoro/QCoroTask>

#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/coeur/FuseauLocal.h"
#include "plateforme/coeur/Horloge.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/stock/EcranStock.h"
#include "ui/ecrans/stock/ModeleStock.h"
#include "ui/etat/Fournisseurs.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int nombreSoldes = 20'000;
const QString agence = QStringLiteral("agence-1");

struct Banc {
    QTemporaryDir dossier;
    std::unique_ptr<Fournisseurs> fournisseurs;
    std::unique_ptr<QWidget> racine;
    EcranStock *ecran = nullptr;
};

// Runs the event loop until `condition` holds (the screen's live query answers on the worker).
template <class F> void attendreQue(F condition)
{
    QElapsedTimer chrono;
    chrono.start();
    while (!condition() && chrono.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Banc &banc()
{
    static Banc *b = [] {
        auto *nouveau = new Banc;
        Surcharges s;
        s.base = Base::surFichier(nouveau->dossier.filePath(Base::nomFichier));
        Base *base = s.base.get();
        QCoro::waitFor(base->transaction([](Transaction &t) {
            const auto &schema = t.schema();
            for (int i = 0; i < nombreSoldes; ++i) {
                const QString id = QStringLiteral("art-%1").arg(i);
                auto article = Changement<Article>()
                                   .avec(&Article::id, id)
                                   .avec(&Article::nom, QStringLiteral("Produit %1").arg(i, 5, 10, QLatin1Char('0')))
                                   .avec(&Article::nature, QStringLiteral("marchandise"))
                                   .avec(&Article::uniteBase, QStringLiteral("pièce"));
                article.avec(&Article::seuilAlerte, QStringLiteral("10"));
                t.inserer(schema.articles(), article);
                t.inserer(schema.soldes(),
                    Changement<Solde>()
                        .avec(&Solde::agenceId, agence)
                        .avec(&Solde::articleId, id)
                        .avec(&Solde::quantite, QString::number(i % 40) + QStringLiteral(".5")));
            }
        }));
        QCoro::waitFor(
            base->ecrireMeta(QStringLiteral("agences"), QStringLiteral(R"([{"id":"agence-1","nom":"Gombe"}])")));
        QCoro::waitFor(base->ecrireMeta(QStringLiteral("droits"), QStringLiteral(R"(["ajuster_stock"])")));
        auto coffre = std::make_unique<CoffreMemoire>();
        s.session = std::make_unique<Session>(*coffre, Horloge::systeme());
        s.coffre = std::move(coffre);
        s.connectivite = std::make_unique<ConnectiviteFactice>(true);
        nouveau->fournisseurs = std::make_unique<Fournisseurs>(std::move(s));
        nouveau->racine = std::make_unique<QWidget>();
        new PorteeL(nouveau->racine.get());
        auto *navigateur = new Navigateur;
        auto *disposition = new QVBoxLayout(nouveau->racine.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        nouveau->ecran = new EcranStock(*nouveau->fournisseurs);
        navigateur->definirPremierePage(nouveau->ecran);
        nouveau->racine->resize(1366, 820);
        nouveau->racine->show();
        attendreQue([nouveau] { return nouveau->ecran->modele()->rowCount() == nombreSoldes; });
        return nouveau;
    }();
    return *b;
}

// What the user sees after each step: the view lays out what changed and paints its viewport.
void peindre(QListView *liste)
{
    const QPixmap image = liste->viewport()->grab();
    benchmark::DoNotOptimize(image.cacheKey());
}

// "Tous" laid out and painted, scrolled to the top: whatever ran before, and however many iterations it made.
QListView *etatInitial()
{
    EcranStock *ecran = banc().ecran;
    ecran->choisirVue(EcranStock::Vue::tous);
    ecran->liste()->doItemsLayout();
    ecran->liste()->verticalScrollBar()->setValue(0);
    peindre(ecran->liste());
    return ecran->liste();
}

double &peintureMesuree()
{
    static double secondes = 0;
    return secondes;
}

// The ratio of a benchmark's mean time per iteration to the paint alone, once that has run.
void rapporter(benchmark::State &etat, std::chrono::steady_clock::duration total)
{
    const double moyenne = std::chrono::duration<double>(total).count() / double(etat.iterations());
    if (peintureMesuree() > 0)
        etat.counters["x_peinture"] = moyenne / peintureMesuree();
}

void peintureSeule(benchmark::State &etat)
{
    QListView *liste = etatInitial();
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        peindre(liste);
        total += std::chrono::steady_clock::now() - debut;
    }
    peintureMesuree() = std::chrono::duration<double>(total).count() / double(etat.iterations());
}

void basculeFiltre(benchmark::State &etat)
{
    etatInitial();
    EcranStock *ecran = banc().ecran;
    std::chrono::steady_clock::duration total{};
    bool sous = false;
    for (auto _ : etat) {
        sous = !sous;
        const auto debut = std::chrono::steady_clock::now();
        ecran->choisirVue(sous ? EcranStock::Vue::sousLeSeuil : EcranStock::Vue::tous);
        // The view lays its rows out on its next turn of the event loop; done here so that the paint shows them.
        ecran->liste()->doItemsLayout();
        peindre(ecran->liste());
        total += std::chrono::steady_clock::now() - debut;
    }
    rapporter(etat, total);
    etat.counters["lignes"] = double(ecran->modele()->rowCount());
}

void defilementUnEcran(benchmark::State &etat)
{
    QListView *liste = etatInitial();
    QScrollBar *barre = liste->verticalScrollBar();
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        const int suivante = barre->value() + liste->viewport()->height();
        barre->setValue(suivante > barre->maximum() ? 0 : suivante);
        peindre(liste);
        total += std::chrono::steady_clock::now() - debut;
    }
    rapporter(etat, total);
}

}

BENCHMARK(peintureSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(basculeFiltre)->Unit(benchmark::kMillisecond);
BENCHMARK(defilementUnEcran)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the application starts.
    figerFuseauLocal();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    banc();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
