/*
 * Fills a temporary database with a fixed, repeatable catalogue and turns lists of durations into
 * percentile counters. The first call of donnees() makes the directory and the Base, then has
 * remplir() write all the rows in one transaction; later calls return the same object. A benchmark
 * reads through that shared Base, hands each iteration's duration to its own Centiles, and
 * publishes once its loop has ended.
 */
#pragma once

// The benchmarks' catalogue: 20 000 articles, 60 000 packagings (factors 1, 6 and 12, priced in USD) and 20 000
// balances at one agency, written once into a temporary database.
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "donnees/base/Base.h"

#include <benchmark/benchmark.h>

namespace catalogue
{
inline constexpr int nombreArticles = 20'000;
inline const char *const mots[] = {
    "pain", "lait", "riz", "savon", "huile", "sucre", "sel", "farine", "beurre", "café"
};
inline const QString agence = QStringLiteral("agence-1");

struct Donnees {
    QTemporaryDir dossier;
    // Declared after dossier, so destroyed before it: the Base goes first, then the directory with
    // its files.
    std::unique_ptr<Base> base;
};

inline void remplir(Transaction &t)
{
    const auto &s = t.schema();
    for (int i = 0; i < nombreArticles; ++i) {
        const QString id = QStringLiteral("art-%1").arg(i);
        // Five padded digits make text order follow i, and the word repeats every ten articles: i
        // = 13 gives "Produit 00013 savon".
        const QString nom =
            QStringLiteral("Produit %1 %2").arg(i, 5, 10, QLatin1Char('0')).arg(QString::fromUtf8(mots[i % 10]));
        auto article = Changement<Article>()
                           .avec(&Article::id, id)
                           .avec(&Article::nom, nom)
                           .avec(&Article::nature, QStringLiteral("marchandise"))
                           .avec(&Article::uniteBase, QStringLiteral("piece"));
        article.avec(&Article::reference, QStringLiteral("REF-%1").arg(i));
        t.inserer(s.articles(), article);
        // Factors are text, so byte order puts "12" before "6".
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
        // i % 50 leaves one article in fifty at zero: article 49 has "49", article 50 has "0".
        t.inserer(s.soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, agence)
                .avec(&Solde::articleId, id)
                .avec(&Solde::quantite, QString::number(i % 50)));
    }
}

// Made on first call, on the calling thread's event loop.
inline Donnees &donnees()
{
    // Held by pointer, so nothing is destroyed at exit unless a program deletes it.
    static Donnees *d = [] {
        auto *nouvelles = new Donnees;
        nouvelles->base = Base::surFichier(nouvelles->dossier.filePath(Base::nomFichier));
        QCoro::waitFor(nouvelles->base->transaction([](Transaction &t) { remplir(t); }));
        return nouvelles;
    }();
    return *d;
}

// Median and 99th percentile of the iterations' durations, in milliseconds, as counters.
class Centiles
{
public:
    void ajouter(std::chrono::steady_clock::duration duree)
    {
        m_durees.push_back(std::chrono::duration<double, std::milli>(duree).count());
    }
    void publier(benchmark::State &etat)
    {
        if (m_durees.empty())
            return;
        std::sort(m_durees.begin(), m_durees.end());
        // p times the count, cut to a whole index: with 200 durations p50 reads index 100 and p99
        // index 198. The min keeps p = 1 inside the vector.
        const auto rang = [&](double p) {
            return m_durees[std::min(m_durees.size() - 1, std::size_t(p * double(m_durees.size())))];
        };
        etat.counters["p50_ms"] = rang(0.50);
        etat.counters["p99_ms"] = rang(0.99);
    }

private:
    std::vector<double> m_durees;
};
}
