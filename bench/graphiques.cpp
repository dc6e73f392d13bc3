// Painting the bar and ring charts into a 1366 × 820 image, as a full window of that size would: the seven-day
// chart, the months chart at its busiest (twelve months, four years), the product ring and a ring of twelve
// categories. Each paint computes its geometry again, as it does on screen. The figures are absolute times, with
// the share of a 60 Hz frame they take (part_trame): no other code draws the same marks to compare with.
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <chrono>

#include "plateforme/coeur/FuseauLocal.h"
#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"

#include <benchmark/benchmark.h>

namespace
{

const QSize taille(1366, 820);
const QList<QColor> couleurs{
    QColor(0x25, 0x63, 0xEB), QColor(0xF5, 0x9E, 0x0B), QColor(0x0D, 0x94, 0x88), QColor(0xC0, 0x26, 0xD3)
};

constexpr double trame = 1.0 / 60;

// The window's background filled, then the chart drawn over it.
void peindre(benchmark::State &etat, QWidget &graphique)
{
    graphique.resize(taille);
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    std::chrono::steady_clock::duration total{};
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        image.fill(Qt::white);
        graphique.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        total += std::chrono::steady_clock::now() - debut;
    }
    etat.counters["part_trame"] = std::chrono::duration<double>(total).count() / double(etat.iterations()) / trame;
}

void barresSeptJours(benchmark::State &etat)
{
    OptionsBarres options;
    options.facteurSommet = 1.15;
    options.hauteur = taille.height();
    GraphiqueBarres graphique(options);
    QStringList jours;
    for (int j = 1; j <= 7; ++j)
        jours.append(QLocale(QLocale::French).dayName(j, QLocale::ShortFormat));
    graphique.setDonnees({ jours, { { { couleurs.at(0), couleurs.at(3) }, { 12, 340, 0, 410, 275, 530, 90 } } } });
    peindre(etat, graphique);
}

void barresMois(benchmark::State &etat)
{
    OptionsBarres options;
    options.largeurTige = 6;
    options.rayon = 4;
    options.coinsBasArrondis = false;
    options.hauteur = taille.height();
    GraphiqueBarres graphique(options);
    DonneesBarres donnees;
    for (int m = 1; m <= 12; ++m)
        donnees.libelles.append(QLocale(QLocale::French).monthName(m, QLocale::ShortFormat));
    for (int annee = 0; annee < 4; ++annee) {
        SerieBarres serie{ { couleurs.at(annee) }, {} };
        for (int m = 1; m <= 12; ++m)
            serie.valeurs.append(100000 + 37000 * ((m * (annee + 3)) % 11));
        donnees.series.append(serie);
    }
    graphique.setDonnees(donnees);
    peindre(etat, graphique);
}

void anneauProduits(benchmark::State &etat)
{
    GraphiqueAnneau graphique(OptionsAnneau{});
    graphique.setDonnees({ partsPrincipales({ { QStringLiteral("Pain"), 480000 },
                                                { QStringLiteral("Savon"), 310000 },
                                                { QStringLiteral("Huile"), 150000 },
                                                { QStringLiteral("Sucre"), 90000 },
                                                { QStringLiteral("Sel"), 30000 },
                                                { QStringLiteral("Riz"), 25000 } },
                               4,
                               couleurs,
                               { QStringLiteral("Autres"), 0, QColor(0x9C, 0xA3, 0xAF) }),
        QStringLiteral("1 085 000 FC"),
        QStringLiteral("au total"),
        {} });
    peindre(etat, graphique);
}

void anneauCategories(benchmark::State &etat)
{
    OptionsAnneau options;
    options.boite = 140;
    options.epaisseur = 30;
    options.rayonTrou = 38;
    options.marqueurRond = true;
    options.partEnColonne = false;
    GraphiqueAnneau graphique(options);
    DonneesAnneau donnees;
    for (int i = 0; i < 12; ++i)
        donnees.parts.append({ QStringLiteral("Catégorie %1").arg(i), 1000 * (i + 1), couleurs.at(i % 4) });
    graphique.setDonnees(donnees);
    peindre(etat, graphique);
}

}

BENCHMARK(barresSeptJours)->Unit(benchmark::kMicrosecond);
BENCHMARK(barresMois)->Unit(benchmark::kMicrosecond);
BENCHMARK(anneauProduits)->Unit(benchmark::kMicrosecond);
BENCHMARK(anneauCategories)->Unit(benchmark::kMicrosecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
