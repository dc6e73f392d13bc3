/*
 * Runs the home screen in a real window and checks its navigation, its pages and its colours. Most
 * tests build a ContexteAccueil first, then a Fenetre, which installs the screen in the navigator
 * and waits for the requested width. They then act on it through tab choices, button clicks,
 * resizes, published rights or a language or theme change, and read the outcome back from page(),
 * onglet(), rail() and barre(). The theme belongs to the whole application, so the colour test
 * saves it and puts it back.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "Factices.h"
#include "ui/ecrans/accueil/BarreNavigation.h"
#include "ui/ecrans/accueil/CadrePage.h"
#include "ui/ecrans/accueil/EcranAccueil.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Carte.h"

namespace
{

using Onglet = EcranAccueil::Onglet;

// The home screen as the first page of a shown window of the given width.
struct Fenetre {
    // The context must outlive this object, because the screen is built on its providers and lives
    // in its navigator; every test therefore declares the context first.
    Fenetre(ContexteAccueil &c, int largeur)
    {
        ecran = new EcranAccueil(*c.fournisseurs);
        c.navigateur->definirPremierePage(ecran);
        c.racine->resize(largeur, 760);
        c.racine->show();
        // Layouts settle in the event loop, so sizes are read only once the screen has the full
        // width. This is an EXPECT because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ecran->width() == largeur; }, 5000));
    }
    // Plain pointer, never deleted here.
    EcranAccueil *ecran = nullptr;
};

// A window width with what it must give: the rail instead of the bottom bar, and the rail in its
// extended form.
struct CasLargeur {
    int largeur;
    bool rail;
    bool etendu;
};

class DispositionParLargeur : public ::testing::TestWithParam<CasLargeur>
{
};

TEST_P(DispositionParLargeur, RailOuBarreSelonLaLargeur)
{
    ContexteAccueil c(true);
    Fenetre f(c, GetParam().largeur);
    EXPECT_EQ(f.ecran->railAffiche(), GetParam().rail);
    EXPECT_EQ(f.ecran->rail()->isVisible(), GetParam().rail);
    // The bar shows exactly when the rail does not: one way to navigate is on screen at each
    // width.
    EXPECT_EQ(f.ecran->barre()->isVisible(), !GetParam().rail);
    EXPECT_EQ(f.ecran->rail()->etendu(), GetParam().etendu);
    if (GetParam().etendu) {
        EXPECT_GE(f.ecran->rail()->width(), 210);
    }
    // The labels are checked at all four widths, so the bar must stay filled even while the rail
    // replaces it.
    EXPECT_EQ(f.ecran->barre()->libelles(),
        QStringList({ QStringLiteral("Accueil"),
            QStringLiteral("Caisse"),
            QStringLiteral("Produits"),
            QStringLiteral("Mouvements"),
            QStringLiteral("Plus") }));
}

// Each threshold is taken from both sides: 899 gives the bar and 900 the rail, 1199 the compact
// rail and 1200 the extended one.
INSTANTIATE_TEST_SUITE_P(Accueil,
    DispositionParLargeur,
    ::testing::Values(CasLargeur{ 899, false, false },
        CasLargeur{ 900, true, false },
        CasLargeur{ 1199, true, false },
        CasLargeur{ 1200, true, true }),
    [](const auto &info) { return std::to_string(info.param.largeur); });

TEST(LargeurDesPages, LaCaisseOccupeToutEtLesAutresPagesSontLimitees)
{
    ContexteAccueil c(true);
    Fenetre f(c, 1600);
    const int zone = f.ecran->cadre()->width();
    // Without more than 1100 pixels available the limit would not come into play and the checks
    // below would prove nothing.
    ASSERT_GT(zone, 1100);
    EXPECT_EQ(f.ecran->page()->width(), 1100);
    // The spare width is split evenly on both sides: a zone of 1390 would put the page at x =
    // (1390 - 1100) / 2 = 145.
    EXPECT_EQ(f.ecran->page()->x(), (zone - 1100) / 2);
    EXPECT_EQ(f.ecran->page()->y(), 0);
    EXPECT_EQ(f.ecran->page()->height(), f.ecran->cadre()->height());
    f.ecran->choisirOnglet(1);
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("EcranCaisse"));
    EXPECT_EQ(f.ecran->page()->width(), zone);
    // Going back to an ordinary page shows that the full width of the till does not stick to the
    // next one.
    f.ecran->choisirOnglet(2);
    EXPECT_EQ(f.ecran->page()->width(), 1100);
}

TEST(LargeurDesPages, SansLimiteSurUneFenetreEtroite)
{
    ContexteAccueil c(true);
    Fenetre f(c, 800);
    f.ecran->choisirOnglet(2);
    EXPECT_EQ(f.ecran->page()->width(), f.ecran->cadre()->width());
    // At 800 the bar is at the bottom and takes nothing from the width, so the frame is as wide as
    // the window.
    EXPECT_EQ(f.ecran->cadre()->width(), 800);
}

// A change of layout keeps the page shown and what was typed in it.
TEST(ChangementDeLargeur, LaPageEtSaSaisieSurviventAuxSeuils)
{
    ContexteAccueil c(true);
    Fenetre f(c, 1300);
    f.ecran->choisirOnglet(2);
    // The guarded pointer turns null if the page is destroyed. The fatal comparison in the loop
    // then stops the test before the search field, a plain pointer into that page, is read.
    QPointer<QWidget> page = f.ecran->page();
    ASSERT_EQ(page->objectName(), QStringLiteral("EcranProduits"));
    auto *recherche = page->findChild<QLineEdit *>(QStringLiteral("rechercheProduits"));
    ASSERT_NE(recherche, nullptr);
    recherche->setFocus();
    QTest::keyClicks(recherche, QStringLiteral("bissap"));
    // From 1300, these widths go to the compact rail, then to the bar, then straight back to the
    // extended rail, crossing both thresholds in each direction.
    for (const int largeur : { 1000, 850, 1300 }) {
        c.racine->resize(largeur, 760);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.ecran->width() == largeur; }, 5000)) << largeur;
        EXPECT_EQ(f.ecran->barre()->isVisible(), largeur < EcranAccueil::largeurRail) << largeur;
        EXPECT_EQ(f.ecran->rail()->etendu(), largeur >= EcranAccueil::largeurRailEtendu) << largeur;
        ASSERT_EQ(f.ecran->page(), page.data()) << largeur;
        EXPECT_EQ(recherche->text(), QStringLiteral("bissap")) << largeur;
    }
    EXPECT_EQ(f.ecran->onglet(), 2);
}

// A language switch renames the rail's entries; on a wide window they stay shown, at once and after the window
// went narrow and wide again, without waiting for the event loop to show rebuilt buttons.
TEST(ChangementDeLangue, LeRailGardeSesEntreesVisibles)
{
    ContexteAccueil c(true);
    Fenetre f(c, 1300);
    auto entreesVisibles = [&] {
        BarreNavigation *rail = f.ecran->rail();
        // Comparing the counts first keeps a rail with missing entries from passing through a
        // shorter loop.
        if (rail->libelles().size() != int(f.ecran->onglets().size()))
            return false;
        for (int i = 0; i < rail->libelles().size(); ++i) {
            if (!rail->bouton(i) || !rail->bouton(i)->isVisible() || rail->bouton(i)->text().isEmpty())
                return false;
        }
        return true;
    };
    ASSERT_TRUE(entreesVisibles());
    // French comes last because the final check expects the French label.
    for (const char *langue : { "sw", "en", "fr" }) {
        c.portee->definirLangue(QString::fromLatin1(langue));
        EXPECT_TRUE(entreesVisibles()) << langue;
        c.racine->resize(800, 760);
        // Waiting for the bar proves that the rail really went away; otherwise the wait for the
        // rail below could succeed before anything had changed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.ecran->barre()->isVisible(); }, 5000));
        c.racine->resize(1300, 760);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.ecran->rail()->isVisible(); }, 5000));
        EXPECT_TRUE(entreesVisibles()) << langue;
    }
    EXPECT_EQ(f.ecran->rail()->libelles().first(), QStringLiteral("Accueil"));
}

TEST(ChoixDOnglet, LaPageQuitteeDisparaitEtRevientNeuve)
{
    ContexteAccueil c(true);
    Fenetre f(c, 800);
    QPointer<QWidget> accueil = f.ecran->page();
    f.ecran->barre()->bouton(3)->click();
    EXPECT_EQ(f.ecran->onglet(), 3);
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("EcranMouvements"));
    // Nothing here goes back to the event loop after the click, so the old page must already be
    // destroyed by now, not merely scheduled for deletion.
    EXPECT_TRUE(accueil.isNull());
    f.ecran->barre()->bouton(0)->click();
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("TableauAccueil"));
}

// A company and a set of rights, with the tabs they must give and the index at which the products
// tab then stands. The name also becomes the test's suffix.
struct CasDroits {
    const char *nom;
    nlohmann::ordered_json entreprise;
    QSet<QString> droits;
    std::vector<Onglet> onglets;
    int produits;
};

class OngletsParDroits : public ::testing::TestWithParam<CasDroits>
{
};

TEST_P(OngletsParDroits, CinqOngletsEtLeTableauMeneAuxProduits)
{
    ContexteAccueil c(true, GetParam().entreprise);
    // Published before the screen is built, so the tabs must be right from its construction.
    c.fournisseurs->droitsProvider().publier(GetParam().droits);
    EcranAccueil ecran(*c.fournisseurs);
    EXPECT_EQ(ecran.onglets(), GetParam().onglets);
    // The dashboard's out-of-stock card leads to the products.
    auto *carte = ecran.page() ? ecran.page()->findChild<Carte *>(QStringLiteral("carte_ruptures")) : nullptr;
    ASSERT_NE(carte, nullptr);
    // The window is never shown here, so the card's signal is emitted directly instead of clicking
    // on it.
    Q_EMIT carte->touchee();
    EXPECT_EQ(ecran.onglet(), GetParam().produits);
    // The index and the kind of tab are both checked, since the products tab moves from 2 to 3
    // when production is present.
    EXPECT_EQ(ecran.onglets().at(std::size_t(ecran.onglet())), Onglet::produits);
}

// Both lists have five tabs: production takes index 2, pushes the products to 3, and the movements
// leave the bar.
const std::vector<Onglet> sansProduction{
    Onglet::accueil, Onglet::caisse, Onglet::produits, Onglet::mouvements, Onglet::plus
};
const std::vector<Onglet> avecProduction{
    Onglet::accueil, Onglet::caisse, Onglet::production, Onglet::produits, Onglet::plus
};

// Production needs both the company type and the right to produce: the right alone, neither, or
// the type alone all give the ordinary tabs.
INSTANTIATE_TEST_SUITE_P(Accueil,
    OngletsParDroits,
    ::testing::Values(
        CasDroits{ "boutique", { { "type", "boutique" } }, { QStringLiteral("produire") }, sansProduction, 2 },
        CasDroits{ "sansType", nlohmann::ordered_json::object(), {}, sansProduction, 2 },
        CasDroits{ "atelierSansDroit", { { "type", "production" } }, { QStringLiteral("acheter") }, sansProduction, 2 },
        CasDroits{
            "atelierAvecDroit", { { "type", "production" } }, { QStringLiteral("produire") }, avecProduction, 3 }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(OngletsParDroits_, LesDroitsArrivantApresGardentLIndexQuiMontreAlorsLaProduction)
{
    ContexteAccueil c(true, { { "type", "production" } });
    Fenetre f(c, 800);
    f.ecran->choisirOnglet(2);
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("EcranProduits"));
    // The selection is kept by index, not by kind of tab: 2 was the products and becomes
    // production, so the page changes under the same index. It is read at once, without waiting.
    c.fournisseurs->droitsProvider().publier({ QStringLiteral("produire") });
    EXPECT_EQ(f.ecran->onglet(), 2);
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("EcranProduction"));
    EXPECT_EQ(f.ecran->barre()->libelles().at(2), QStringLiteral("Production"));
    // Losing the right while the last tab is selected keeps a valid index.
    f.ecran->choisirOnglet(4);
    c.fournisseurs->droitsProvider().publier({});
    EXPECT_EQ(f.ecran->onglet(), 4);
    EXPECT_EQ(f.ecran->page()->objectName(), QStringLiteral("PagePlus"));
}

}

namespace
{

// The colour the rail paints in the middle of its selected entry's left margin.
QColor couleurSelection(EcranAccueil *ecran)
{
    QToolButton *bouton = ecran->rail()->bouton(ecran->rail()->index());
    const QImage image = ecran->rail()->grab(bouton->geometry()).toImage();
    // The grabbed image is in device pixels, so the 6 pixels from the left edge are scaled: a
    // button 200 wide grabbed as 400 is read at x = 12.
    return image.pixelColor(6 * image.width() / bouton->width(), image.height() / 2);
}

bool proche(const QColor &a, const QColor &b)
{
    // Each channel may differ by up to 6 out of 255, which absorbs rounding in the blend: 100
    // matches 106 but not 107.
    return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
}

// The selected entry is the company colour at 15 % over the rail's surface.
QColor indicateurAttendu(const ThemeEntreprise &t)
{
    // Only the opacity of the indicator is used. With 0.15, a surface red of 1.0 and a primary red
    // of 0.2 give 0.85 + 0.03 = 0.88.
    const qreal a = t.indicateurNavigation.alphaF();
    return QColor::fromRgbF(t.surface.redF() * (1 - a) + t.primaire.redF() * a,
        t.surface.greenF() * (1 - a) + t.primaire.greenF() * a,
        t.surface.blueF() * (1 - a) + t.primaire.blueF() * a);
}

TEST(CouleursDuRail, LEntreeChoisieSuitLeThemeDeLEntreprise)
{
    const ThemeEntreprise defaut = themeEntreprise({}, false);
    const ThemeEntreprise sarcelle = themeEntreprise({ QStringLiteral("#0D9488"), QStringLiteral("#F59E0B") }, false);
    // The other tests of this program run without the application's theme: it is put back as it was at the end.
    const QPalette paletteAvant = qApp->palette();
    const QString feuilleAvant = qApp->styleSheet();
    appliquerTheme(defaut);
    {
        // The company's colours arrive while the home screen is shown (a synchronisation brings them).
        ContexteAccueil c(true);
        Fenetre f(c, 1366);
        // The default colour must be seen first, so that the next wait proves a change. Each try
        // grabs the rail again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return proche(couleurSelection(f.ecran), indicateurAttendu(defaut)); }));
        appliquerTheme(sarcelle);
        EXPECT_TRUE(QTest::qWaitFor([&] { return proche(couleurSelection(f.ecran), indicateurAttendu(sarcelle)); }))
            << couleurSelection(f.ecran).name().toStdString();
    }
    {
        // And a home screen built under the company's theme shows it from the start.
        ContexteAccueil c(true);
        Fenetre f(c, 1366);
        EXPECT_TRUE(QTest::qWaitFor([&] { return proche(couleurSelection(f.ecran), indicateurAttendu(sarcelle)); }))
            << couleurSelection(f.ecran).name().toStdString();
    }
    // Only non-fatal checks come before this, so a wrong colour does not prevent the theme, style
    // sheet and palette from being put back.
    definirThemeCourant(defaut);
    qApp->setStyleSheet(feuilleAvant);
    qApp->setPalette(paletteAvant);
}

}
