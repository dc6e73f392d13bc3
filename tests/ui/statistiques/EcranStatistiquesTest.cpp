#include "ui/ecrans/statistiques/EcranStatistiques.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "ui/ecrans/statistiques/CaseMois.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/Puce.h"
#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;
using Reponse = ServeurLocal::Reponse;

// A scripted JSON answer, used by `fois` requests in a row, held until released when `retenue` is given.

// The bench clock reads 5 March 2024: the screen opens on March 2024.
class Statistiques_ : public TestEcran
{
protected:
    EcranStatistiques *ouvrir(Json entreprise = Json{ { "devise_principale", "CDF" } })
    {
        avecServeurLocal();
        sessionOuverte(std::move(entreprise));
        ecran = montrer<EcranStatistiques>();
        attendreFin(1);
        return ecran;
    }
    // Waits until `n` requests reached the server and the screen's latest load ended.
    void attendreFin(std::size_t n)
    {
        EXPECT_TRUE(attendreQue([&] { return requetes().size() >= n; }, 15000)) << requetes().size();
        EXPECT_TRUE(attendreQue([&] { return !ecran->chargement(); }, 15000));
    }
    std::vector<ServeurLocal::RequeteRecue> requetes()
    {
        return serveur().requetes("GET", "statistiques");
    }
    // The query of a request as "annees[]=2022&annees[]=2024&mois_du=1&mois_au=3".
    static std::string parametres(const ServeurLocal::RequeteRecue &r)
    {
        std::string texte;
        for (const auto &[nom, valeur] : r.parametres)
            texte += (texte.empty() ? "" : "&") + nom + "=" + valeur;
        return texte;
    }
    void repondre(const Json &reponse, int fois = 1)
    {
        serveur().scripter("GET", "statistiques", reponseJson(reponse, fois));
    }
    QString texteDe(const char *carte, const char *label)
    {
        auto *c = trouver<Carte>(QString::fromLatin1(carte));
        auto *l = c->findChild<QLabel *>(QString::fromLatin1(label));
        return c->isVisibleTo(ecran) && l->isVisibleTo(ecran) ? l->text() : u"<caché>"_s;
    }
    QColor couleurDe(const char *carte, const char *label)
    {
        return trouver<Carte>(QString::fromLatin1(carte))
            ->findChild<QLabel *>(QString::fromLatin1(label))
            ->palette()
            .color(QPalette::WindowText);
    }
    void touche(const char *nom)
    {
        cliquer(QString::fromLatin1(nom));
    }

    EcranStatistiques *ecran = nullptr;
};

TEST_F(Statistiques_, OuvreSurLeMoisCourantEtDemandeLAnneeCourante)
{
    ouvrir();
    ASSERT_EQ(requetes().size(), 1U);
    EXPECT_EQ(parametres(requetes().at(0)), "annees[]=2024&mois_du=3&mois_au=3");
    EXPECT_TRUE(trouver<Puce>(u"modeUnMois"_s)->isChecked());
    EXPECT_FALSE(trouver<Puce>(u"modeIntervalle"_s)->isChecked());
    EXPECT_TRUE(trouver<Puce>(u"annee_2024"_s)->isChecked());
    EXPECT_FALSE(trouver<Puce>(u"annee_2021"_s)->isChecked());
    EXPECT_EQ(chercher(u"annee_2020"_s), nullptr);
    EXPECT_EQ(trouver<QPushButton>(u"mois_3"_s)->text(), u"mars"_s);
    EXPECT_TRUE(trouver(u"resultats"_s)->isVisibleTo(ecran));
    EXPECT_EQ(texteDe("chiffreVentes", "libelle"), u"Ventes 2024"_s);
}

// Years go ascending whatever the order of the taps; the only chosen year cannot be removed, and that tap loads
// nothing.
TEST_F(Statistiques_, ParametresDesAnneesEtDesMois)
{
    ouvrir();
    touche("annee_2022");
    attendreFin(2);
    touche("annee_2021");
    attendreFin(3);
    EXPECT_EQ(parametres(requetes().back()), "annees[]=2021&annees[]=2022&annees[]=2024&mois_du=3&mois_au=3");
    touche("annee_2024");
    touche("annee_2021");
    attendreFin(5);
    EXPECT_EQ(ecran->annees(), (QList<int>{ 2022 }));
    touche("annee_2022");
    laisserTourner(100);
    EXPECT_EQ(requetes().size(), 5U);
    EXPECT_TRUE(trouver<Puce>(u"annee_2022"_s)->isChecked());
    EXPECT_EQ(ecran->annees(), (QList<int>{ 2022 }));
    touche("mois_11");
    attendreFin(6);
    EXPECT_EQ(parametres(requetes().back()), "annees[]=2022&mois_du=11&mois_au=11");
}

// A new month's colours fade in: right after the tap the cells still show about their old colours, and they
// reach the new ones once the fade has run; the old month goes back to the plain cell.
TEST_F(Statistiques_, LesMoisChangentDeCouleurEnFondu)
{
    ouvrir();
    const ThemeEntreprise &theme = themeCourant();
    auto *mars = trouver<CaseMois>(u"mois_3"_s);
    auto *mai = trouver<CaseMois>(u"mois_5"_s);
    ASSERT_TRUE(attendreQue([&] { return mars->fondAffiche() == theme.primaire; }));
    const QColor maiAvant = mai->fondAffiche();
    EXPECT_EQ(maiAvant, theme.surfaceConteneurPlusHaute);
    EXPECT_FALSE(mai->gras());
    touche("mois_5");
    EXPECT_NE(mai->fondAffiche(), theme.primaire) << "no jump to the new colour";
    EXPECT_TRUE(mai->gras());
    EXPECT_TRUE(attendreQue([&] { return mai->fondAffiche() == theme.primaire && mars->fondAffiche() == maiAvant; }));
    EXPECT_EQ(mai->texteAffiche(), theme.surPrimaire);
    EXPECT_FALSE(mars->gras());
    attendreFin(2);
}

// A range: first tap sets both ends, the second ends it (before the first: the range runs from it to the first);
// back to one month keeps the start.
TEST_F(Statistiques_, SelectionDUnIntervalle)
{
    ouvrir();
    touche("modeIntervalle");
    attendreFin(2);
    EXPECT_TRUE(ecran->modeIntervalle());
    touche("mois_9");
    attendreFin(3);
    EXPECT_EQ(std::make_pair(ecran->moisDu(), ecran->moisAu()), std::make_pair(9, 9));
    touche("mois_4");
    attendreFin(4);
    EXPECT_EQ(std::make_pair(ecran->moisDu(), ecran->moisAu()), std::make_pair(4, 9));
    EXPECT_EQ(parametres(requetes().back()), "annees[]=2024&mois_du=4&mois_au=9");
    // Six months: wide rods.
    EXPECT_EQ(trouver<GraphiqueBarres>(u"grapheParMois"_s)->options().largeurTige, 14);
    EXPECT_EQ(trouver<GraphiqueBarres>(u"grapheParMois"_s)->donnees().libelles.size(), 6);
    touche("mois_2");
    attendreFin(5);
    touche("mois_8");
    attendreFin(6);
    EXPECT_EQ(std::make_pair(ecran->moisDu(), ecran->moisAu()), std::make_pair(2, 8));
    EXPECT_EQ(trouver<GraphiqueBarres>(u"grapheParMois"_s)->options().largeurTige, 6); // seven months
    touche("modeUnMois");
    attendreFin(7);
    EXPECT_EQ(std::make_pair(ecran->moisDu(), ecran->moisAu()), std::make_pair(2, 2));
    EXPECT_EQ(parametres(requetes().back()), "annees[]=2024&mois_du=2&mois_au=2");
}

struct CasEvolution {
    const char *nom;
    qint64 precedent;
    qint64 courant;
    QString texte;
    QColor couleur;
};

class Evolutions : public Statistiques_, public ::testing::WithParamInterface<CasEvolution>
{
};

TEST_P(Evolutions, TexteEtCouleurContreLAnneePrecedente)
{
    ouvrir();
    repondre(Json{ { "par_mois",
        { { { "annee", 2022 },
              { "mois", 3 },
              { "chiffre_affaires", GetParam().precedent },
              { "marge", GetParam().precedent } },
            { { "annee", 2024 },
                { "mois", 3 },
                { "chiffre_affaires", GetParam().courant },
                { "marge", nullptr } } } } });
    touche("annee_2022");
    attendreFin(2);
    EXPECT_EQ(texteDe("chiffreVentes", "evolution"), GetParam().texte);
    if (GetParam().couleur.isValid()) {
        EXPECT_EQ(couleurDe("chiffreVentes", "evolution"), GetParam().couleur);
    }
    // One month carries a margin: the profit shows, its change against 2022's margin.
    EXPECT_EQ(texteDe("chiffreBenefice", "libelle"), u"Bénéfice 2024"_s);
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Evolutions,
    ::testing::Values(CasEvolution{ "hausse", 1000, 1500, u"+ 50 % sur 2022"_s, QColor(0x15, 0x80, 0x3D) },
        CasEvolution{ "baisse", 1000, 875, u"− 13 % sur 2022"_s, QColor(0xB9, 0x1C, 0x1C) },
        CasEvolution{ "egalite", 1000, 1000, u"+ 0 % sur 2022"_s, QColor(0x15, 0x80, 0x3D) },
        CasEvolution{ "precedentNegatif", -100, 50, u"+ 150 % sur 2022"_s, QColor(0x15, 0x80, 0x3D) },
        CasEvolution{ "precedentNul", 0, 500, u"<caché>"_s, QColor() }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Statistiques_, UneSeuleAnneeSansEvolutionNiBenefice)
{
    ouvrir();
    repondre(Json{ { "par_mois", { { { "annee", 2024 }, { "mois", 3 }, { "chiffre_affaires", 1500 } } } },
        { "par_categorie",
            { { { "categorie", "Boissons" }, { "chiffre_affaires", 900 } },
                { { "categorie", "Pain" }, { "chiffre_affaires", 300 } } } },
        { "meilleurs",
            { { { "article", "Savon" }, { "quantite", "2.50" }, { "chiffre_affaires", 900 } },
                { { "quantite", 3 }, { "chiffre_affaires", 300 } } } } });
    touche("mois_3"); // the same month: loads again
    attendreFin(2);
    EXPECT_EQ(texteDe("chiffreVentes", "valeur"), u"1 500 FC"_s);
    EXPECT_EQ(texteDe("chiffreVentes", "evolution"), u"<caché>"_s);
    EXPECT_EQ(texteDe("chiffreBenefice", "libelle"), u"<caché>"_s);
    EXPECT_EQ(texteDe("chiffreTotal", "valeur"), u"1 200 FC"_s);
    EXPECT_EQ(texteDe("chiffreStock", "libelle"), u"<caché>"_s);
    const auto &parts = trouver<GraphiqueAnneau>(u"repartitionCategories"_s)->donnees().parts;
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(trouver<GraphiqueAnneau>(u"repartitionCategories"_s)->geometrie().pourcents, (QList<qint64>{ 75, 25 }));
    auto *premier = trouver(u"meilleur_0"_s);
    EXPECT_EQ(premier->findChild<QLabel *>(u"article"_s)->text(), u"Savon"_s);
    EXPECT_EQ(premier->findChild<QLabel *>(u"quantite"_s)->text(), u"× 2,5"_s);
    EXPECT_EQ(premier->findChild<QLabel *>(u"montant"_s)->text(), u"900 FC"_s);
    EXPECT_EQ(trouver(u"meilleur_1"_s)->findChild<QLabel *>(u"article"_s)->text(), u"—"_s);
}

// Empty lists: no monthly chart, the empty texts, a total of 0; a chart of zeros still has a top.
TEST_F(Statistiques_, ReponsesVidesEtGraphiqueANul)
{
    ouvrir();
    repondre(Json::object());
    touche("mois_3");
    attendreFin(2);
    EXPECT_FALSE(trouver(u"carteParMois"_s)->isVisibleTo(ecran));
    EXPECT_EQ(trouver<QLabel>(u"aucuneCategorie"_s)->text(), u"Aucune vente ce jour-là."_s);
    EXPECT_TRUE(trouver(u"aucuneCategorie"_s)->isVisibleTo(ecran));
    // The best sellers' list is made again for each answer; a widget added to a shown layout shows on the next turn.
    EXPECT_TRUE(attendreQue([&] {
        auto *vide = ecran->findChild<QWidget *>(u"aucunMeilleur"_s);
        return vide && vide->isVisibleTo(ecran);
    }));
    EXPECT_EQ(texteDe("chiffreTotal", "valeur"), u"0 FC"_s);

    repondre(Json{ { "par_mois", { { { "annee", 2024 }, { "mois", 3 }, { "chiffre_affaires", 0 } } } } });
    touche("mois_3");
    attendreFin(3);
    auto *graphe = trouver<GraphiqueBarres>(u"grapheParMois"_s);
    EXPECT_TRUE(graphe->isVisibleTo(ecran));
    EXPECT_EQ(graphe->geometrie().sommet, 1.0);
}

TEST_F(Statistiques_, ErreursAuDessusDesDerniersChiffres)
{
    ouvrir();
    repondre(Json{ { "par_mois", { { { "annee", 2024 }, { "mois", 3 }, { "chiffre_affaires", 1500 } } } } });
    touche("mois_3");
    attendreFin(2);
    serveur().scripter("GET", "statistiques", Reponse::coupure(2));
    touche("mois_3");
    EXPECT_TRUE(attendreQue(
        [&] { return trouver<QLabel>(u"erreur"_s)->text() == u"Internet est nécessaire pour cet écran."_s; }, 15000));
    EXPECT_EQ(texteDe("chiffreVentes", "valeur"), u"1 500 FC"_s);
    serveur().scripter("GET", "statistiques", Reponse::erreur(422, Json{ { "message", "Période invalide." } }));
    touche("mois_3");
    EXPECT_TRUE(attendreQue([&] { return trouver<QLabel>(u"erreur"_s)->text() == u"Période invalide."_s; }, 15000));
}

// The visible refresh control: it loads the same choice again, shows itself busy until that load ends, and a
// second tap meanwhile asks nothing more.
TEST_F(Statistiques_, LeBoutonActualiserRechargeLeMemeChoix)
{
    ouvrir();
    touche("mois_5");
    attendreFin(2);
    auto *actualiser = trouver<Bouton>(u"actualiser"_s);
    EXPECT_TRUE(actualiser->isVisibleTo(ecran));
    EXPECT_EQ(actualiser->text(), u"Actualiser"_s);
    EXPECT_FALSE(actualiser->occupe());

    auto retenue = std::make_shared<ServeurLocal::Retenue>();
    serveur().scripter("GET", "statistiques", reponseJson(Json{ { "valeur_stock", 4200 } }, 1, retenue));
    touche("actualiser");
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 15000));
    EXPECT_TRUE(actualiser->occupe());
    touche("actualiser");
    retenue->liberer();
    attendreFin(3);
    EXPECT_EQ(requetes().size(), 3u);
    EXPECT_EQ(parametres(requetes().back()), parametres(requetes().at(1)));
    EXPECT_EQ(texteDe("chiffreStock", "valeur"), u"4 200 FC"_s);
    EXPECT_FALSE(actualiser->occupe());
    portee().definirLangue(u"sw"_s);
    EXPECT_EQ(actualiser->text(), u"Onyesha upya"_s);
}

// A slow answer to an older choice arrives after the answer to the newer one: it is dropped, and the progress
// mark stays until the newer load ends.
TEST_F(Statistiques_, LaReponseEtLErreurPerimeesSontIgnorees)
{
    avecServeurLocal();
    serveur().scripter("GET", "statistiques", reponseJson(Json::object())); // the opening load
    sessionOuverte(Json{ { "devise_principale", "CDF" } });
    ecran = montrer<EcranStatistiques>();
    attendreFin(1);

    for (const bool enErreur : { false, true }) {
        SCOPED_TRACE(enErreur ? "erreur" : "reponse");
        auto retenue = std::make_shared<ServeurLocal::Retenue>();
        Reponse ancienne = enErreur ? Reponse::erreur(500, Json{ { "message", "Trop tard." } })
                                    : reponseJson(Json{ { "valeur_stock", 111 } });
        ancienne.retenue = retenue;
        serveur().scripter("GET", "statistiques", ancienne);
        serveur().scripter("GET", "statistiques", reponseJson(Json{ { "valeur_stock", 222 } }));
        const std::size_t avant = requetes().size();
        touche("mois_5"); // held
        ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 15000));
        touche("mois_6"); // answered at once
        EXPECT_TRUE(attendreQue([&] { return requetes().size() == avant + 2; }, 15000));
        EXPECT_TRUE(attendreQue([&] { return texteDe("chiffreStock", "valeur") == u"222 FC"_s; }, 15000));
        EXPECT_FALSE(ecran->chargement());
        const int finies = transport().terminees("GET", u"statistiques"_s);
        retenue->liberer();
        // The held exchange ends: its answer has been handled (and dropped) in the same turn.
        ASSERT_TRUE(attendreQue([&] { return transport().terminees("GET", u"statistiques"_s) == finies + 1; }, 15000));
        EXPECT_EQ(texteDe("chiffreStock", "valeur"), u"222 FC"_s);
        EXPECT_FALSE(trouver(u"erreur"_s)->isVisibleTo(ecran));
        EXPECT_EQ(ecran->moisDu(), 6);
        // Reset the stock figure for the next round.
        serveur().scripter("GET", "statistiques", reponseJson(Json::object()));
        touche("mois_7");
        attendreFin(avant + 3);
    }
}

// While a newer load runs, the end of an older one does not clear the progress.
TEST_F(Statistiques_, ProgressionJusquALaFinDuDernierChargement)
{
    avecServeurLocal();
    auto premiere = std::make_shared<ServeurLocal::Retenue>();
    auto seconde = std::make_shared<ServeurLocal::Retenue>();
    serveur().scripter("GET", "statistiques", reponseJson(Json::object(), 1, premiere));
    serveur().scripter("GET", "statistiques", reponseJson(Json::object(), 1, seconde));
    sessionOuverte(Json::object());
    ecran = montrer<EcranStatistiques>();
    ASSERT_TRUE(attendreQue([&] { return premiere->arrivee(); }, 15000));
    EXPECT_TRUE(trouver(u"chargement"_s)->isVisibleTo(ecran));
    touche("mois_4");
    ASSERT_TRUE(attendreQue([&] { return seconde->arrivee(); }, 15000));
    premiere->liberer();
    ASSERT_TRUE(attendreQue([&] { return transport().terminees("GET", u"statistiques"_s) == 1; }, 15000));
    EXPECT_TRUE(ecran->chargement());
    EXPECT_TRUE(trouver(u"chargement"_s)->isVisibleTo(ecran));
    EXPECT_FALSE(ecran->donnees().has_value());
    seconde->liberer();
    EXPECT_TRUE(attendreQue([&] { return !ecran->chargement(); }, 15000));
    EXPECT_TRUE(ecran->donnees().has_value());
    EXPECT_FALSE(trouver(u"chargement"_s)->isVisibleTo(ecran));
}

TEST_F(Statistiques_, FermeePendantLeChargement)
{
    avecServeurLocal();
    auto retenue = serveur().retenir("GET", "statistiques");
    sessionOuverte(Json::object());
    ecran = montrer<EcranStatistiques>();
    ASSERT_TRUE(attendreQue([&] { return retenue->arrivee(); }, 15000));
    const QPointer<EcranStatistiques> ouvert(ecran);
    fermerFenetre();
    retenue->liberer();
    // The answer reaches a load whose screen is gone: it is handled without touching it (the sanitizers would
    // stop on a write into the destroyed screen).
    EXPECT_TRUE(attendreQue([&] { return transport().terminees("GET", u"statistiques"_s) == 1; }, 15000));
    EXPECT_EQ(transport().enCours(), 0);
    EXPECT_TRUE(ouvert.isNull());
}

} // namespace
