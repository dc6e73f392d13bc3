#include "donnees/requetes/ChiffresAccueil.h"

#include <QSet>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "FuseauHoraire.h"
#include "donnees/requetes/RequetesTableau.h"

using namespace Qt::StringLiterals;

namespace
{

Vente vente(qint64 total,
    const QString &devise = u"CDF"_s,
    const QDateTime &le = QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
    const QString &statut = u"validee"_s,
    const QString &etat = u"locale"_s)
{
    Vente v{};
    v.id = u"v"_s + QString::number(total);
    v.devise = devise;
    v.total = total;
    v.statut = statut;
    v.etat = etat;
    v.venduLe = le;
    return v;
}

Article article(const QString &nom,
    std::optional<QString> seuil = std::nullopt,
    const QString &nature = u"marchandise"_s,
    bool actif = true)
{
    Article a{};
    a.id = u"a_"_s + nom;
    a.nom = nom;
    a.nature = nature;
    a.uniteBase = u"pièce"_s;
    a.seuilAlerte = std::move(seuil);
    a.actif = actif;
    return a;
}

std::tuple<Article, Solde> solde(const Article &a, const QString &quantite)
{
    return { a, Solde{ u"ag"_s, a.id, quantite } };
}

Vente stockee(Vente v, const QString &agence = u"ag"_s)
{
    v.numero = v.id;
    v.agenceId = agence;
    return v;
}

const Taux usdCdf(u"USD"_s, u"CDF"_s, *Decimal::lire(u"2800"));

// Which sales count is the day's query's rule: each case is stored with its own total and read back.
TEST(VenteComptee, SeulesLesVentesValideesNiRefuseesNiAbandonnees)
{
    const struct {
        const char *statut;
        const char *etat;
        bool comptee;
    } cas[] = {
        { "validee", "locale", true },
        { "validee", "envoyee", true },
        { "validee", "serveur", true },
        { "validee", "refusee", false },
        { "validee", "abandonnee", false },
        { "annulee", "serveur", false },
        { "brouillon", "locale", false },
    };
    const QDate jour(2024, 3, 5);
    BaseTemporaire b;
    attendre(b.base().transaction([&](Transaction &t) {
        qint64 total = 1;
        for (const auto &c : cas) {
            t.inserer(t.schema().ventes(),
                stockee(vente(total,
                    u"CDF"_s,
                    QDateTime(jour, QTime(10, 0)),
                    QString::fromLatin1(c.statut),
                    QString::fromLatin1(c.etat))));
            total *= 2;
        }
    }));
    QObject parent;
    auto *duJour = RequetesTableau(b.base()).ventesDuJour(u"ag"_s, jour, &parent);
    ASSERT_TRUE(attendreQue([&] { return !duJour->enChargement(); }));
    ASSERT_TRUE(duJour->aUneValeur()) << duJour->erreur().toStdString();
    QSet<qint64> lues;
    for (const VenteDuJour &v : duJour->valeur())
        lues.insert(v.total);
    qint64 total = 1;
    for (const auto &c : cas) {
        EXPECT_EQ(lues.contains(total), c.comptee) << c.statut << " " << c.etat;
        total *= 2;
    }
}

TEST(VersPrincipale, ConvertitAvecLeTauxOuGardeLeMontant)
{
    const VersPrincipale avecTaux(u"CDF"_s, usdCdf);
    const VersPrincipale sansTaux(u"CDF"_s, std::nullopt);
    EXPECT_EQ(avecTaux.convertir(1500, u"CDF"_s), 1500);
    EXPECT_EQ(avecTaux.convertir(1050, u"USD"_s), 29400); // 10,50 $ at 2800
    EXPECT_EQ(sansTaux.convertir(1050, u"USD"_s), 1050);
    // A currency the rate cannot convert keeps its amount instead of breaking the figures.
    EXPECT_EQ(avecTaux.convertir(700, u"EUR"_s), 700);
    EXPECT_EQ(avecTaux.convertir(700, u"TZS"_s), 700);

    EXPECT_EQ(avecTaux.versAutre(28000, u"USD"_s), 1000);
    EXPECT_EQ(sansTaux.versAutre(28000, u"USD"_s), std::nullopt);
    EXPECT_EQ(avecTaux.versAutre(28000, u"EUR"_s), std::nullopt);
}

// The chart's days as the dashboard gets them: the sales stored, read back by the week's live query (which works out
// each sale's local day), then bucketed.
std::array<qint64, 7> joursStockes(const QDate &premier, const std::vector<Vente> &ventes)
{
    BaseTemporaire b;
    attendre(b.base().transaction([&ventes](Transaction &t) {
        for (const Vente &v : ventes)
            t.inserer(t.schema().ventes(), v);
    }));
    QObject parent;
    auto *semaine = RequetesTableau(b.base()).ventesDepuis(u"ag"_s, premier.startOfDay(), &parent);
    EXPECT_TRUE(attendreQue([&] { return !semaine->enChargement(); }));
    EXPECT_TRUE(semaine->aUneValeur()) << semaine->erreur().toStdString();
    return ventesParJour(premier,
        semaine->aUneValeur() ? semaine->valeur() : std::vector<VenteDuJour>{},
        VersPrincipale(u"CDF"_s, std::nullopt));
}

// Today's figures as the dashboard gets them: the sales stored, read back by the day's live query (which keeps the
// counted sales of the local calendar day), then added up in the main currency.
TEST(TotalDuJour, VentesCompteesDuJourCalendaireConverties)
{
    FuseauHoraire paris("Europe/Paris");
    // 29 March 2026 has 23 hours in Paris.
    const QDate jour(2026, 3, 29);
    const std::vector<Vente> ventes{
        stockee(vente(1000, u"CDF"_s, jour.startOfDay())),
        stockee(vente(100, u"USD"_s, QDateTime(jour, QTime(12, 0)))),
        stockee(vente(20000, u"CDF"_s, QDateTime(jour, QTime(23, 59, 59)))),
        // Not counted: the day before, the day after, cancelled, refused, dropped, another agency.
        stockee(vente(1, u"CDF"_s, QDateTime(jour.addDays(-1), QTime(23, 59)))),
        stockee(vente(2, u"CDF"_s, jour.addDays(1).startOfDay())),
        stockee(vente(5000, u"CDF"_s, QDateTime(jour, QTime(9, 0)), u"annulee"_s)),
        stockee(vente(7000, u"CDF"_s, QDateTime(jour, QTime(9, 0)), u"validee"_s, u"refusee"_s)),
        stockee(vente(8000, u"CDF"_s, QDateTime(jour, QTime(9, 0)), u"validee"_s, u"abandonnee"_s)),
        stockee(vente(9000, u"CDF"_s, QDateTime(jour, QTime(9, 0))), u"autre"_s),
    };
    BaseTemporaire b;
    attendre(b.base().transaction([&ventes](Transaction &t) {
        for (const Vente &v : ventes)
            t.inserer(t.schema().ventes(), v);
    }));
    QObject parent;
    auto *duJour = RequetesTableau(b.base()).ventesDuJour(u"ag"_s, jour, &parent);
    ASSERT_TRUE(attendreQue([&] { return !duJour->enChargement(); }));
    ASSERT_TRUE(duJour->aUneValeur()) << duJour->erreur().toStdString();
    const TotalJour total = totalDuJour(duJour->valeur(), VersPrincipale(u"CDF"_s, usdCdf));
    EXPECT_EQ(total.total, 1000 + 2800 + 20000);
    EXPECT_EQ(total.tickets, 3);

    const TotalJour sature = totalDuJour({ { jour, u"CDF"_s, std::numeric_limits<qint64>::max() },
                                             { jour, u"CDF"_s, std::numeric_limits<qint64>::max() - 1 } },
        VersPrincipale(u"CDF"_s, usdCdf));
    EXPECT_EQ(sature.total, std::numeric_limits<qint64>::max());
}

TEST(VentesParJour, JoursDuCalendrierLocal)
{
    const QDate aujourdhui(2024, 3, 5);
    const QDate premier = premierJourSemaine(aujourdhui);
    EXPECT_EQ(premier, QDate(2024, 2, 28));
    const std::vector<Vente> ventes{
        stockee(vente(1, u"CDF"_s, QDateTime(QDate(2024, 2, 27), QTime(23, 59)))), // before the first day
        stockee(vente(10, u"CDF"_s, QDateTime(QDate(2024, 2, 28), QTime(0, 0)))),
        stockee(vente(100, u"CDF"_s, QDateTime(QDate(2024, 2, 29), QTime(12, 0)))),
        stockee(vente(1000, u"CDF"_s, QDateTime(QDate(2024, 3, 5), QTime(23, 59)))),
        stockee(vente(10000, u"CDF"_s, QDateTime(QDate(2024, 3, 6), QTime(0, 0)))), // tomorrow
        // Not counted: cancelled, refused by the server, dropped by the user.
        stockee(vente(100000, u"CDF"_s, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), u"annulee"_s)),
        stockee(vente(300000, u"CDF"_s, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), u"validee"_s, u"refusee"_s)),
        stockee(vente(400000, u"CDF"_s, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), u"validee"_s, u"abandonnee"_s)),
        stockee(vente(200000, u"CDF"_s, QDateTime(QDate(2024, 3, 1), QTime(9, 0))), u"autre"_s), // another agency
    };
    const std::array<qint64, 7> attendu{ 10, 100, 0, 0, 0, 0, 1000 };
    EXPECT_EQ(joursStockes(premier, ventes), attendu);

    // A sale in another currency is converted; one without a day is left out.
    const VersPrincipale conversion(u"CDF"_s, usdCdf);
    const std::vector<VenteDuJour> jours{ { QDate(), u"CDF"_s, 4 }, { premier.addDays(3), u"USD"_s, 100 } };
    const std::array<qint64, 7> seul{ 0, 0, 0, 2800, 0, 0, 0 };
    EXPECT_EQ(ventesParJour(premier, jours, conversion), seul);
}

// Clocks go forward on 29 March 2026 in Paris: the days after it start 23 hours after the day before, which must not
// move their sales into the bar of the day before.
TEST(VentesParJour, SemaineAvecChangementDHeure)
{
    FuseauHoraire paris("Europe/Paris");
    const QDate aujourdhui(2026, 4, 1);
    const QDate premier = premierJourSemaine(aujourdhui);
    std::vector<Vente> ventes;
    for (int i = 0; i < 7; ++i) {
        Vente minuit = stockee(vente(qint64(1) << i, u"CDF"_s, premier.addDays(i).startOfDay()));
        minuit.id += u"m"_s;
        ventes.push_back(minuit);
        ventes.push_back(stockee(vente(qint64(1) << (i + 10), u"CDF"_s, QDateTime(premier.addDays(i), QTime(23, 59)))));
    }
    const std::array<qint64, 7> jours = joursStockes(premier, ventes);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(jours[std::size_t(i)], (qint64(1) << i) + (qint64(1) << (i + 10)))
            << premier.addDays(i).toString().toStdString();
}

TEST(AlertesStock, RupturesPuisStockFaibleParNom)
{
    const std::vector<std::tuple<Article, Solde>> soldes{
        solde(article(u"savon"_s, u"5"_s), u"5"_s), // equal to the threshold: low
        solde(article(u"Riz"_s), u"0"_s), // out, without a threshold
        solde(article(u"Huile"_s, u"10"_s), u"-2.5"_s),
        solde(article(u"Beurre"_s, u"3"_s), u"1.500"_s),
        solde(article(u"Sucre"_s), u"12"_s), // no threshold, in stock
        solde(article(u"Lait"_s, u"2"_s), u"3"_s), // above the threshold
        solde(article(u"Livraison"_s, u"5"_s, u"service"_s), u"0"_s),
        solde(article(u"Ancien"_s, u"5"_s, u"marchandise"_s, false), u"0"_s),
        solde(article(u"Farine"_s, u"abc"_s), u"illisible"_s), // unreadable: 0, out
    };
    const QList<AlerteStock> alertes = alertesStock(soldes);
    QStringList noms;
    QList<bool> ruptures;
    for (const AlerteStock &a : alertes) {
        noms.append(a.article.nom + u' ' + a.quantite.texte());
        ruptures.append(a.rupture);
    }
    // Character-code order: capitals before lower case.
    EXPECT_EQ(noms, (QStringList{ u"Farine 0"_s, u"Huile -2.5"_s, u"Riz 0"_s, u"Beurre 1.5"_s, u"savon 5"_s }));
    EXPECT_EQ(ruptures, (QList<bool>{ true, true, true, false, false }));
}

TEST(VentesParProduit, GroupeParArticleDansLOrdreDApparition)
{
    const VersPrincipale conversion(u"CDF"_s, usdCdf);
    const std::vector<LigneVendue> lignes{ { u"CDF"_s, 500, 1, u"Lait"_s },
        { u"USD"_s, 100, 2, u"Pain"_s },
        { u"CDF"_s, 700, 1, u"Lait"_s },
        { u"CDF"_s, -200, 2, u"Pain"_s },
        // Another article of the same name keeps a part of its own.
        { u"CDF"_s, 50, 3, u"Pain"_s } };
    const QList<std::pair<QString, qint64>> parts = ventesParProduit(lignes, conversion);
    EXPECT_EQ(parts,
        (QList<std::pair<QString, qint64>>{ { u"Lait"_s, 1200 }, { u"Pain"_s, 2800 - 200 }, { u"Pain"_s, 50 } }));
}

} // namespace
