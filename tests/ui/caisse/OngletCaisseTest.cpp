/*
 * Drives the till inside the home screen, offline, to check that switching tabs or resizing the
 * window neither rebuilds it nor loses its state. Each test opens the second tab, waits for the
 * till and its articles to load, fills the cart by touching cards, then disturbs the layout and
 * compares the cart and its button text.
 */
#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "ui/ecrans/accueil/EcranAccueil.h"

namespace
{

class OngletCaisse : public BancCaisse
{
};

// The till is the home screen's second tab and keeps its cart while other tabs are shown.
TEST_F(OngletCaisse, LaCaisseGardeSonPanierEntreLesOnglets)
{
    connectiviteInitiale(false);
    preparer();
    auto *accueil = montrer<EcranAccueil>();
    accueil->choisirOnglet(1);
    ASSERT_TRUE(attendreQue([&] { return chercher<EcranCaisse>(QStringLiteral("EcranCaisse")) != nullptr; }));
    m_caisse = trouver<EcranCaisse>(QStringLiteral("EcranCaisse"));
    ASSERT_TRUE(attendreQue([&] { return !m_caisse->articles().empty(); }));
    toucherCarte(QStringLiteral("riz"));
    // QPointer turns null if the widget is destroyed, so a rebuilt till fails the checks below
    // instead of leaving a dangling pointer.
    const QPointer<EcranCaisse> caisse(m_caisse);

    accueil->choisirOnglet(0);
    EXPECT_TRUE(caisse && !caisse->isVisible());
    accueil->choisirOnglet(1);
    ASSERT_TRUE(caisse);
    EXPECT_TRUE(caisse->isVisible());
    EXPECT_EQ(caisse->panier()->lignes().size(), 1);
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("1 article  ·  2 500 FC"));
}

// Widening or narrowing the window across the rail's threshold changes the navigation, not the till: the cart
// keeps its lines and the search field its text.
TEST_F(OngletCaisse, UnChangementDeDispositionGardeLePanierEtLaRecherche)
{
    connectiviteInitiale(false);
    preparer();
    racine().resize(1300, 800);
    auto *accueil = montrer<EcranAccueil>();
    accueil->choisirOnglet(1);
    ASSERT_TRUE(attendreQue([&] { return chercher<EcranCaisse>(QStringLiteral("EcranCaisse")) != nullptr; }));
    m_caisse = trouver<EcranCaisse>(QStringLiteral("EcranCaisse"));
    ASSERT_TRUE(attendreQue([&] { return !m_caisse->articles().empty(); }));
    toucherCarte(QStringLiteral("riz"));
    toucherCarte(QStringLiteral("riz"));
    toucherCarte(QStringLiteral("huile"));
    taper(QStringLiteral("recherche"), QStringLiteral("riz"));
    ASSERT_TRUE(attendreQue([&] { return grille() == QStringList{ QStringLiteral("riz") }; }));
    // Holding the shared pointer keeps this cart alive, so the later equality proves it is the
    // same object.
    const std::shared_ptr<Panier> panier = m_caisse->panier();
    // Touching riz twice adds to one line, so three touches give two lines: 2 × 2 500 plus 4 000
    // for huile makes 9 000 FC.
    ASSERT_EQ(panier->lignes().size(), 2);

    // Starting from 1300, the widths shrink, grow and shrink again.
    for (const int largeur : { 800, 1300, 380 }) {
        racine().resize(largeur, 800);
        ASSERT_TRUE(attendreQue([&] { return accueil->width() == largeur; })) << largeur;
        EXPECT_EQ(accueil->railAffiche(), largeur >= EcranAccueil::largeurRail) << largeur;
        // Compares addresses before m_caisse is used again; the assertion stops the test if the
        // till was replaced.
        ASSERT_EQ(chercher<EcranCaisse>(QStringLiteral("EcranCaisse")), m_caisse) << largeur;
        EXPECT_EQ(m_caisse->panier(), panier) << largeur;
        EXPECT_EQ(panier->lignes().size(), 2) << largeur;
        EXPECT_EQ(champ(QStringLiteral("recherche"))->text(), QStringLiteral("riz")) << largeur;
        EXPECT_EQ(grille(), QStringList{ QStringLiteral("riz") }) << largeur;
        EXPECT_EQ(texteBoutonPanier(), QStringLiteral("2 articles  ·  9 000 FC")) << largeur;
    }
}

} // namespace
