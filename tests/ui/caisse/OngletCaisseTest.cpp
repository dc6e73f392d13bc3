#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "ui/ecrans/accueil/EcranAccueil.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"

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
    auto *accueil = montrer<EcranAccueil>(servicesAccueil(fournisseurs()));
    accueil->choisirOnglet(1);
    ASSERT_TRUE(attendreQue([&] { return chercher<EcranCaisse>(QStringLiteral("EcranCaisse")) != nullptr; }));
    m_caisse = trouver<EcranCaisse>(QStringLiteral("EcranCaisse"));
    ASSERT_TRUE(attendreQue([&] { return !m_caisse->articles().empty(); }));
    toucherCarte(QStringLiteral("riz"));
    const QPointer<EcranCaisse> caisse(m_caisse);

    accueil->choisirOnglet(0);
    EXPECT_TRUE(caisse && !caisse->isVisible());
    accueil->choisirOnglet(1);
    ASSERT_TRUE(caisse);
    EXPECT_TRUE(caisse->isVisible());
    EXPECT_EQ(caisse->panier()->lignes().size(), 1);
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("1 article  ·  2 500 FC"));
}

} // namespace
