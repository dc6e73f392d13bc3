// Pictures of the three screens in French and Swahili, narrow and wide, for a look at the drawing. Written to the
// folder named by ZENDARO_CAPTURES when it is set; otherwise each screen is only drawn.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "donnees/requetes/TableauProprietaire.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include "ui/ecrans/statistiques/EcranStatistiques.h"
#include "ui/ecrans/tableau/EcranTableauProprietaire.h"
#include "ui/ecrans/tableau/TableauAccueil.h"

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;

struct CasCapture {
    const char *langue;
    int largeur;
};

class Captures : public TestEcran, public ::testing::WithParamInterface<CasCapture>
{
protected:
    // Every test calls this last, once its screen has data. The grabs run even without an output
    // folder, so a page that cannot be drawn still fails the test.
    void enregistrer(const QString &nom)
    {
        laisserTourner(300);
        // The height only grows: a page shorter than the window keeps its height, a longer one
        // takes the height of its size hint.
        auto *contenu = trouver(u"contenuPage"_s);
        // The whole page, taller than the window when it scrolls.
        contenu->resize(contenu->width(), std::max(contenu->height(), contenu->sizeHint().height()));
        const QImage page = contenu->grab().toImage();
        const QImage fenetre = racine().grab().toImage();
        // A fatal assertion in a helper leaves only the helper, not the test that called it;
        // nothing follows this call in the tests, so nothing runs on after a failure.
        ASSERT_FALSE(page.isNull());
        const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES");
        if (dossier.isEmpty())
            return;
        // QImage::save creates no folders, so the path is made first; mkpath also succeeds when
        // the folder already exists.
        QDir().mkpath(dossier);
        // Language and width are part of the name so that the four cases do not overwrite each
        // other, as in tableau_accueil_fr_380_page.png.
        const QString base = dossier + u'/' + nom + u'_' + QString::fromLatin1(GetParam().langue) + u'_'
            + QString::number(GetParam().largeur);
        page.save(base + u"_page.png"_s);
        fenetre.save(base + u"_fenetre.png"_s);
    }
    // Call it before the screen is made: the session, agency, rate, last sync time, language and
    // window size must be in place for the screen to start from them.
    void preparer(const Json &entreprise)
    {
        sessionOuverte(entreprise);
        attendre(base().ecrireMeta(u"agences"_s, uR"([{"id":"ag1","nom":"Gombe"}])"_s));
        attendre(base().ecrireMeta(u"agence_courante"_s, u"ag1"_s));
        attendre(base().ecrireMeta(u"taux"_s, uR"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"_s));
        attendre(base().ecrireMeta(u"derniere_synchro"_s, u"2024-03-05T08:42:00"_s));
        portee().definirLangue(QString::fromLatin1(GetParam().langue));
        // The narrow case is 380 by 900, the wide one 1366 by 820.
        racine().resize(GetParam().largeur, GetParam().largeur > 1000 ? 820 : 900);
    }
};

const Json entreprise{ { "nom", "Boutique Amani" },
    { "devise_principale", "CDF" },
    { "devise_secondaire", "USD" },
    { "theme", { { "couleurs", { "#0F766E", "#F59E0B" } } } } };

TEST_P(Captures, TableauAccueilAvecUneSemaineDeVentes)
{
    preparer(entreprise);
    const char *noms[] = { "Pain de mie", "Savon de ménage", "Huile de palme", "Sucre", "Riz", "Sel" };
    // Against the threshold of 5 given to all six articles, 0 and -2 are out of stock, 3 and 1 are
    // low, 40 and 12 are enough, so both kinds of alert are drawn.
    const char *quantites[] = { "0", "3", "40", "-2", "12", "1" };
    attendre(base().transaction([&](Transaction &t) {
        for (int i = 0; i < 6; ++i) {
            const QString id = u"a"_s + QString::number(i);
            auto a = Changement<Article>()
                         .avec(&Article::id, id)
                         .avec(&Article::nom, QString::fromUtf8(noms[i]))
                         .avec(&Article::nature, u"marchandise"_s)
                         .avec(&Article::uniteBase, u"pièce"_s);
            a.avec(&Article::seuilAlerte, std::optional<QString>(u"5"_s));
            t.inserer(t.schema().articles(), a);
            t.inserer(t.schema().soldes(),
                Changement<Solde>()
                    .avec(&Solde::agenceId, u"ag1"_s)
                    .avec(&Solde::articleId, id)
                    .avec(&Solde::quantite, QString::fromLatin1(quantites[i])));
        }
        // 2024 is a leap year, so 28 February plus 0 to 6 days ends on 5 March, the day the bench
        // clock starts on.
        for (int j = 0; j < 7; ++j) {
            // No day is empty: the counts are 1, 4, 2, 5, 3, 1 and 4, twenty sales in all.
            for (int k = 0; k <= (j * 3) % 5; ++k) {
                const QString id = u"v"_s + QString::number(j) + u'_' + QString::number(k);
                // The amounts cycle through 4500, 7000, 9500 and 12000. The last day has 9500 +
                // 12000 + 4500 + 7000 = 33000, doubled by the two lines of each sale to 66000.
                const qint64 montant = 4500 + 2500 * ((j + k) % 4);
                t.inserer(t.schema().ventes(),
                    Changement<Vente>()
                        .avec(&Vente::id, id)
                        .avec(&Vente::numero, id)
                        .avec(&Vente::agenceId, u"ag1"_s)
                        .avec(&Vente::devise, u"CDF"_s)
                        .avec(&Vente::total, montant * 2)
                        .avec(&Vente::paye, montant * 2)
                        .avec(&Vente::rendu, qint64(0))
                        .avec(&Vente::resteDu, qint64(0))
                        .avec(&Vente::statut, u"validee"_s)
                        .avec(&Vente::venduLe, QDateTime(QDate(2024, 2, 28).addDays(j), QTime(8 + k, 15)))
                        .avec(&Vente::etat, u"serveur"_s));
                // Two equal lines add up to the sale's total of montant * 2. Their articles are
                // neighbours that wrap round the six: j = 6 and k = 3 give 9 % 6 and 10 % 6, so a3
                // and a4.
                for (int l = 0; l < 2; ++l)
                    t.inserer(t.schema().venteLignes(),
                        Changement<VenteLigne>()
                            .avec(&VenteLigne::id, id + u'-' + QString::number(l))
                            .avec(&VenteLigne::venteId, id)
                            .avec(&VenteLigne::articleId, u"a"_s + QString::number((j + k + l) % 6))
                            .avec(&VenteLigne::conditionnementId, u"c"_s)
                            .avec(&VenteLigne::quantite, u"1"_s)
                            .avec(&VenteLigne::prixUnitaire, montant)
                            .avec(&VenteLigne::montant, montant));
            }
        }
    }));
    auto *tableau = montrer<TableauAccueil>(servicesAccueil(fournisseurs()), std::function<void()>());
    EXPECT_TRUE(attendreQue([&] { return tableau->cle() && tableau->cle()->first; }, 10000));
    auto *total = trouver<QLabel>(u"totalJour"_s);
    // A dashboard without sales also reads 0 FC, so a change of this text is the sign that the
    // sales query has answered.
    EXPECT_TRUE(attendreQue([&] { return total->text() != u"0 FC"_s; }, 10000));
    enregistrer(u"tableau_accueil"_s);
}

TEST_P(Captures, TableauProprietaire)
{
    // Offline and with no server answer scripted in this test, the figures to draw are those of
    // the snapshot stored below.
    connectiviteInitiale(false);
    preparer(entreprise);
    attendre(base().ecrireMeta(cleTableauProprietaire(),
        ecrireTableauProprietaire(Json::parse(R"([
            {"entreprise": {"nom": "Boutique Amani"}, "devise_principale": "CDF", "ventes_jour_principal": 1254000,
             "ventes_mois_principal": 18950000, "creances": 2340000, "dettes": 870000, "alertes_ouvertes": 3},
            {"entreprise": {"nom": "Atelier Kivu"}, "devise_principale": "USD", "ventes_jour_principal": 45050,
             "ventes_mois_principal": 1289900, "creances": 123456, "dettes": 0, "alertes_ouvertes": 0}
        ])"),
            u"u1"_s)));
    montrer<EcranTableauProprietaire>();
    enregistrer(u"tableau_proprietaire"_s);
}

TEST_P(Captures, Statistiques)
{
    // Scripted before the screen exists, ready for its first request. The last best seller has no
    // article name and a numeric quantity where the others have text, so that shape gets drawn
    // too.
    avecServeurLocal().scripter("GET",
        "statistiques",
        reponseJson(Json::parse(R"({
            "par_mois": [
                {"annee": 2023, "mois": 1, "chiffre_affaires": 820000, "marge": 210000},
                {"annee": 2023, "mois": 2, "chiffre_affaires": 640000, "marge": 150000},
                {"annee": 2023, "mois": 3, "chiffre_affaires": 910000, "marge": 260000},
                {"annee": 2024, "mois": 1, "chiffre_affaires": 990000, "marge": 280000},
                {"annee": 2024, "mois": 2, "chiffre_affaires": 560000, "marge": 120000},
                {"annee": 2024, "mois": 3, "chiffre_affaires": 1240000, "marge": 330000}],
            "par_categorie": [{"categorie": "Boulangerie", "chiffre_affaires": 1400000},
                {"categorie": "Entretien", "chiffre_affaires": 700000},
                {"categorie": "Épicerie", "chiffre_affaires": 450000},
                {"categorie": "Boissons", "chiffre_affaires": 240000}],
            "meilleurs": [{"article": "Pain de mie", "quantite": "412", "chiffre_affaires": 824000},
                {"article": "Savon de ménage", "quantite": "96.5", "chiffre_affaires": 386000},
                {"quantite": 40, "chiffre_affaires": 120000}],
            "valeur_stock": 5630000})"),
            10));
    preparer(entreprise);
    auto *ecran = montrer<EcranStatistiques>();
    ecran->basculerAnnee(2023);
    ecran->choisirMode(true);
    ecran->choisirMois(1);
    ecran->choisirMois(3);
    // Both conditions are needed: a load still running fails the first, and one that ended without
    // data fails the second.
    EXPECT_TRUE(attendreQue([&] { return !ecran->chargement() && ecran->donnees().has_value(); }, 15000));
    enregistrer(u"statistiques"_s);
}

// Four cases for each of the three tests, twelve runs in all. The lambda builds names such as
// sw_1366, which googletest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Ecrans,
    Captures,
    ::testing::Values(CasCapture{ "fr", 380 }, CasCapture{ "fr", 1366 }, CasCapture{ "sw", 380 }, CasCapture{ "sw", 1366 }),
    [](const auto &info) { return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur); });

} // namespace
