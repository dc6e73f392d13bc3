// The statistics page drawn at a phone's and a desktop's width, in the three languages: nothing reaches past the
// window, the page does not scroll sideways, every month of the grid shows and the figures' labels are whole.
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "Geometrie.h"
#include "ui/ecrans/statistiques/EcranStatistiques.h"
#include "ui/widgets/Carte.h"

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;

// The language code also goes into the generated test name, which GoogleTest limits to letters,
// digits and underscores, so a code such as "pt-BR" could not be used here as it stands.
struct CasLargeur {
    const char *langue;
    int largeur;
};

class StatistiquesLargeur : public TestEcran, public ::testing::WithParamInterface<CasLargeur>
{
};

TEST_P(StatistiquesLargeur, RienNeDepasseNiNEstCoupe)
{
    // The answer is scripted before the screen exists, so its first request already finds it. The
    // months span two years, with March in both, and leave most of the grid without data.
    avecServeurLocal().scripter("GET",
        "statistiques",
        reponseJson(Json::parse(R"({
            "par_mois": [
                {"annee": 2023, "mois": 3, "chiffre_affaires": 910000, "marge": 260000},
                {"annee": 2024, "mois": 1, "chiffre_affaires": 990000, "marge": 280000},
                {"annee": 2024, "mois": 3, "chiffre_affaires": 1240000, "marge": 330000}],
            "par_categorie": [{"categorie": "Boulangerie", "chiffre_affaires": 1400000},
                {"categorie": "Entretien", "chiffre_affaires": 700000}],
            "meilleurs": [{"article": "Pain de mie", "quantite": "412", "chiffre_affaires": 824000}],
            "valeur_stock": 5630000})"),
            10));
    sessionOuverte(Json{ { "devise_principale", "CDF" } });
    portee().definirLangue(QString::fromLatin1(GetParam().langue));
    racine().resize(GetParam().largeur, 820);
    auto *ecran = montrer<EcranStatistiques>();
    ecran->basculerAnnee(2023);
    ecran->choisirMode(true);
    ecran->choisirMois(1);
    ecran->choisirMois(12);
    // The loading flag alone could be false before a request has started, so the wait also asks
    // for the data and for the results block to be visible. Geometry measured earlier would
    // describe a page without its figures.
    ASSERT_TRUE(attendreQue(
        [&] { return !ecran->chargement() && ecran->donnees() && trouver(u"resultats"_s)->isVisible(); }, 15000));
    Geometrie::disposer();
    Geometrie::enregistrerSiDemande(racine(),
        u"statistiques_"_s + QString::fromLatin1(GetParam().langue) + u'_' + QString::number(GetParam().largeur));

    EXPECT_EQ(Geometrie::debordements(racine()), QStringList());
    for (int mois = 1; mois <= 12; ++mois) {
        auto *bouton = trouver<QPushButton>(u"mois_"_s + QString::number(mois));
        // A button's own position is relative to its parent, hence the mapping to the window
        // before comparing. QRect::right() is left + width - 1, so in a 380 pixel window the last
        // allowed column is 379.
        const QRect r(bouton->mapTo(&racine(), QPoint(0, 0)), bouton->size());
        EXPECT_LE(r.right(), racine().width() - 1) << mois;
    }
    for (const char *carte : { "chiffreVentes", "chiffreBenefice", "chiffreTotal", "chiffreStock" }) {
        // The label is looked up inside its own card because the four cards use the same object
        // name for it.
        auto *libelle = trouver<Carte>(QString::fromLatin1(carte))->findChild<QLabel *>(u"libelle"_s);
        EXPECT_TRUE(Geometrie::texteEntier(*libelle)) << carte << " " << libelle->text().toStdString();
    }
}

// Names come out as "fr_380" or "sw_1366". Two cases with the same language and width would
// collide, which GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(Largeurs,
    StatistiquesLargeur,
    ::testing::Values(CasLargeur{ "fr", 380 },
        CasLargeur{ "en", 380 },
        CasLargeur{ "sw", 380 },
        CasLargeur{ "fr", 1366 },
        CasLargeur{ "en", 1366 },
        CasLargeur{ "sw", 1366 }),
    [](const auto &info) { return std::string(info.param.langue) + "_" + std::to_string(info.param.largeur); });

} // namespace
