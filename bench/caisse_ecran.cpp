// The till as the user waits on it, over the benchmarks' catalogue (20 000 articles, 60 000 packagings, 20 000
// balances): a typed character until the grid is painted with its new cards, and a recorded 10-line sale until the
// saved-sale page is painted, both through the real registry, database worker and event loop. Also the process's
// resident memory once the till shows its grid. Run under an X server (QT_QPA_PLATFORM=xcb) the paints include
// the copy to the window.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

#include "CatalogueBench.h"
#include "domaine/Panier.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/coeur/FuseauLocal.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/caisse/EcranCaisse.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"
#include "ui/etat/Fournisseurs.h"

#include <benchmark/benchmark.h>

namespace
{

// Resident memory of this process, in MiB.
double _memoireResidente()
{
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &ligne : statut.readAll().split('\n')) {
        if (ligne.startsWith("VmRSS:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

template <class F> void _tournerJusqua(F condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Counts the paint events a widget receives. The filter sees each before it is drawn; once the event loop has
// returned from the turn that delivered it, that paint (and its copy to the window) is done.
class Peintures final : public QObject
{
public:
    explicit Peintures(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~Peintures() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    Peintures(const Peintures &) = delete;
    Peintures &operator=(const Peintures &) = delete;

    [[nodiscard]] int nombre() const
    {
        return m_nombre;
    }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            ++m_nombre;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_nombre = 0;
};

struct Caisse {
    std::unique_ptr<Fournisseurs> fournisseurs;
    std::unique_ptr<QWidget> racine;
    Navigateur *navigateur = nullptr;
    EcranCaisse *ecran = nullptr;
    QLineEdit *recherche = nullptr;
    double memoireAvant = 0;
    double memoireApres = 0;
};

Caisse &caisse()
{
    static Caisse *c = [] {
        auto *nouvelle = new Caisse;
        nouvelle->memoireAvant = _memoireResidente();
        Surcharges s;
        s.base = std::move(catalogue::donnees().base);
        Base &base = *s.base;
        s.coffre = std::make_unique<CoffreMemoire>();
        s.session = std::make_unique<Session>(*s.coffre);
        s.connectivite = std::make_unique<ConnectiviteFactice>(false);
        QCoro::waitFor(s.session->ouvrir(QStringLiteral("demo"),
            { { "token", "jeton" },
                { "prefixe", "B1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Caisse" } } },
                { "entreprise",
                    { { "nom", "Banc" }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } } } }));
        QCoro::waitFor(base.ecrireMeta(
            QStringLiteral("taux"), QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})")));
        QCoro::waitFor(
            base.ecrireMeta(QStringLiteral("agences"), QStringLiteral(R"([{"id":"agence-1","nom":"Centre"}])")));
        QCoro::waitFor(base.ecrireMeta(QStringLiteral("agence_courante"), catalogue::agence));
        nouvelle->fournisseurs = std::make_unique<Fournisseurs>(std::move(s));
        nouvelle->racine = std::make_unique<QWidget>();
        new PorteeL(nouvelle->racine.get());
        nouvelle->navigateur = new Navigateur;
        auto *disposition = new QVBoxLayout(nouvelle->racine.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(nouvelle->navigateur);
        nouvelle->racine->resize(1366, 800);
        nouvelle->ecran = new EcranCaisse(*nouvelle->fournisseurs);
        nouvelle->navigateur->definirPremierePage(nouvelle->ecran);
        nouvelle->racine->show();
        EcranCaisse *ecran = nouvelle->ecran;
        _tournerJusqua([ecran] { return ecran->articles().size() == 200; });
        // One paint of the full grid, as the first frame shows it.
        (void)ecran->grille()->viewport()->grab();
        nouvelle->recherche = ecran->findChild<QLineEdit *>(QStringLiteral("recherche"));
        nouvelle->memoireApres = _memoireResidente();
        return nouvelle;
    }();
    return *c;
}

// Keystrokes that each change the grid (the saved cards of "sa" and "sav" would be the same, and a load that
// finds the same cards repaints nothing), up to the grid's viewport painted with the new cards.
void rechercheCaisse(benchmark::State &etat)
{
    Caisse &c = caisse();
    const QStringList textes{ QStringLiteral("s"),
        QStringLiteral("sa"),
        QStringLiteral("s"),
        QStringLiteral("se"),
        QStringLiteral("s"),
        QString() };
    const EcranCaisse::ModeleArticles *modele = &c.ecran->modele();
    Peintures peintures(c.ecran->grille()->viewport());
    catalogue::Centiles centiles;
    int i = 0;
    for (auto _ : etat) {
        bool charge = false;
        bool change = false;
        int peinturesAuChargement = 0;
        const QMetaObject::Connection connexions[] = {
            QObject::connect(c.ecran,
                &EcranCaisse::articlesCharges,
                c.ecran,
                [&] {
                    charge = true;
                    peinturesAuChargement = peintures.nombre();
                }),
            QObject::connect(modele, &QAbstractItemModel::modelReset, c.ecran, [&change] { change = true; }),
            QObject::connect(modele, &QAbstractItemModel::dataChanged, c.ecran, [&change] { change = true; }),
        };
        const auto debut = std::chrono::steady_clock::now();
        c.recherche->setText(textes.at(i++ % textes.size()));
        _tournerJusqua([&] { return charge && (!change || peintures.nombre() > peinturesAuChargement); });
        centiles.ajouter(std::chrono::steady_clock::now() - debut);
        for (const auto &connexion : connexions)
            QObject::disconnect(connexion);
        if (!change)
            etat.SkipWithError("une frappe n'a pas changé la grille");
    }
    centiles.publier(etat);
    etat.counters["grille"] = double(c.ecran->modele().lignes().size());
}

// A 10-line cart recorded on the device, handed back to the till, up to the saved-sale page painted over it.
void venteDixLignes(benchmark::State &etat)
{
    Caisse &c = caisse();
    c.recherche->setText(QString());
    _tournerJusqua([&c] { return c.ecran->modele().lignes().size() == 200; });
    catalogue::Centiles centiles;
    for (auto _ : etat) {
        etat.PauseTiming();
        // The till makes its next cart when it redraws after the sale.
        _tournerJusqua([&c] { return c.ecran->panier() != nullptr; });
        for (int i = 0; i < 10; ++i) {
            const ArticleCaisse &article = c.ecran->articles().at(std::size_t(i));
            c.ecran->ajouter(article, article.conditionnementBase);
        }
        Panier &courant = *c.ecran->panier();
        // Paid in cash, as the sheet's default settlement leaves it.
        courant.ajouterPaiement(courant.resteDu(), courant.devise(), QStringLiteral("especes"));
        const Panier panier = courant;
        etat.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        bool fini = false;
        std::optional<VenteLocale> vente;
        auto ecriture =
            [](Fournisseurs *f, Panier p, std::optional<VenteLocale> *sortie, bool *drapeau) -> QCoro::Task<> {
            auto tache = f->ecrituresProvider().enregistrerVente(std::move(p), catalogue::agence, std::nullopt);
            sortie->emplace(co_await std::move(tache));
            *drapeau = true;
        };
        auto tache = ecriture(c.fournisseurs.get(), panier, &vente, &fini);
        _tournerJusqua([&fini] { return fini; });
        c.ecran->apresVente(catalogue::agence, *vente);
        // The till pushes the page at once; it is laid out and painted on the event loop's next turns.
        auto *page = qobject_cast<EcranVenteEnregistree *>(c.navigateur->pageCourante());
        if (!page) {
            etat.SkipWithError("la page de la vente enregistrée n'est pas venue");
            break;
        }
        const Peintures peintures(page);
        _tournerJusqua([&peintures] { return peintures.nombre() > 0; });
        centiles.ajouter(std::chrono::steady_clock::now() - debut);
        etat.PauseTiming();
        c.navigateur->retirerJusquAuPremier();
        _tournerJusqua([&c] { return c.navigateur->profondeur() == 1; });
        etat.ResumeTiming();
    }
    centiles.publier(etat);
}

void memoire(benchmark::State &etat)
{
    Caisse &c = caisse();
    for (auto _ : etat)
        benchmark::DoNotOptimize(c.ecran);
    etat.counters["rss_avant_Mo"] = c.memoireAvant;
    etat.counters["rss_caisse_Mo"] = c.memoireApres;
    etat.counters["rss_maintenant_Mo"] = _memoireResidente();
}

}

BENCHMARK(rechercheCaisse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(venteDixLignes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(memoire)->Iterations(1);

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
    (void)caisse();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
