/*
 * Checks the colour arithmetic behind the company theme with fixed inputs and no window. Parsing
 * and WCAG luminance come first, then the contrast adjustments built on them, and last the panel
 * colours, gradient and palette that use those results. Colours read from the company's JSON feed
 * the same functions as string lists, and an empty list stands for the default colours throughout.
 */
#include "ui/theme/Couleurs.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "ui/theme/Degrade.h"
#include "ui/theme/ThemeEntreprise.h"

#include <nlohmann/json.hpp>

namespace
{

// Goes through the strict parser, so a mistyped constant in a test throws instead of giving an
// invalid colour.
QColor hex(const char *texte)
{
    return couleurHex(QString::fromLatin1(texte));
}

struct CasTexte {
    QStringList couleurs;
    QColor attendu;
};

class TexteSurDegrade : public ::testing::TestWithParam<CasTexte>
{
};

TEST_P(TexteSurDegrade, ChoisitNoirOuBlancSelonLaLuminanceMoyenne)
{
    EXPECT_EQ(texteSurDegrade(GetParam().couleurs), GetParam().attendu);
}

// Near 0.179 black and white text contrast equally with the background; above it black reads
// better. White with black averages (1 + 0) / 2 = 0.5, hence black text.
INSTANTIATE_TEST_SUITE_P(Cas,
    TexteSurDegrade,
    ::testing::Values(CasTexte{ {}, Qt::white }, // defaults, mean luminance below 0.179
        CasTexte{ { QStringLiteral("#FFFFFF") }, Qt::black },
        CasTexte{ { QStringLiteral("#FFFFFF"), QStringLiteral("#000000") }, Qt::black }, // mean 0.5
        CasTexte{ { QStringLiteral("#000000") }, Qt::white },
        CasTexte{ { QStringLiteral("#FACC15") }, Qt::black },
        CasTexte{ { QStringLiteral("pas une couleur") }, Qt::white })); // invalid entries fall back to the defaults

TEST(CouleurHex, LitSixChiffresEtRefuseLeReste)
{
    EXPECT_EQ(hex("#2563EB"), QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(hex("#2563eb").alpha(), 255);
    // The short form "#FFF" and the eight-digit form are refused too, although QColor itself can
    // read both.
    for (const char *mauvais : { "2563EB", "#2563E", "#2563EBFF", "#GG63EB", "", "#", "#FFF" }) {
        EXPECT_THROW(couleurHex(QString::fromLatin1(mauvais)), std::invalid_argument) << mauvais;
        EXPECT_FALSE(couleurValide(QString::fromLatin1(mauvais))) << mauvais;
    }
    // The last character is an Arabic-Indic digit: Unicode counts it as a digit, so the check must
    // accept ASCII digits alone.
    EXPECT_FALSE(couleurValide(QStringLiteral("#12345٣")));
}

TEST(Contraste, ValeursWcag)
{
    // The highest possible ratio: (1 + 0.05) / (0 + 0.05) = 21. Swapping the colours changes
    // nothing, as the lighter one is always divided by the darker.
    EXPECT_NEAR(contraste(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contraste(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contraste(hex("#777777"), hex("#777777")), 1.0, 1e-9);
    EXPECT_NEAR(luminance(hex("#FFFFFF")), 1.0, 1e-9);
    EXPECT_NEAR(luminance(hex("#808080")), 0.2158605, 1e-6);
    // Channel values at or below 0.03928 use the linear part of the curve.
    EXPECT_NEAR(luminance(hex("#0A0000")), 0.2126 * (10 / 255.0) / 12.92, 1e-12);
}

TEST(CouleurLisible, RapprocheParPasDeCinqPourCent)
{
    // Light grey on white moves toward black; the result is the first mix that reaches 4.5.
    const QColor gris = hex("#CCCCCC");
    const QColor lisible = couleurLisible(gris, Qt::white);
    // 5 % steps toward black from #CCCCCC: the 8th (#7A7A7A) reads at 4.29, the 9th (#707070) at 4.95.
    EXPECT_EQ(lisible, hex("#707070"));
    // Together these two bounds show that the search stops at the first step that is enough and
    // does not overshoot.
    EXPECT_GE(contraste(lisible, Qt::white), 4.5);
    EXPECT_LT(contraste(hex("#7A7A7A"), Qt::white), 4.5);
    // Already readable: unchanged. On a dark background the target is white.
    EXPECT_EQ(couleurLisible(hex("#1E3A8A"), Qt::white), hex("#1E3A8A"));
    // #333333 on black starts at a contrast of about 1.66, so it has to be lightened to reach 4.5.
    const QColor surNoir = couleurLisible(hex("#333333"), Qt::black);
    EXPECT_GT(surNoir.red(), 0x33);
    EXPECT_GE(contraste(surNoir, Qt::black), 4.5);
}

// The threshold of 50 lies beyond the maximum contrast of 21, so it is the step limit that ends
// the loop.
TEST(Rapprocher, RendLaCibleApresVingtPas)
{
    // A threshold nothing reaches: after 20 steps the colour is the target itself.
    EXPECT_EQ(rapprocher(hex("#808080"), hex("#808080"), hex("#123456"), 50.0), hex("#123456"));
    // The first step mixes 5 % of the target from the original colour.
    const QColor un = rapprocher(hex("#000000"), hex("#000000"), hex("#FFFFFF"), 1.01);
    // One step is enough here: this grey has a contrast of about 1.08 with black, already above
    // 1.01.
    EXPECT_EQ(un, QColor(13, 13, 13)); // round(255 * 0.05) = 12.75 -> 13
}

TEST(CouleursPanneau, PaireAjusteeEtTexte)
{
    // A single colour serves as both ends of the panel. Panels are held to a contrast of 5.0,
    // stricter than the 4.5 used for readable text above.
    const CouleursPanneau seul = couleursPanneau({ QStringLiteral("#60A5FA") });
    EXPECT_EQ(seul.premiere, seul.seconde);
    EXPECT_GE(contraste(seul.premiere, seul.texte), 5.0);

    const CouleursPanneau defaut = couleursPanneau({});
    EXPECT_EQ(defaut.texte, QColor(Qt::white));
    EXPECT_GE(contraste(defaut.premiere, Qt::white), 5.0);
    EXPECT_GE(contraste(defaut.seconde, Qt::white), 5.0);

    const CouleursPanneau clair = couleursPanneau({ QStringLiteral("#FDE68A"), QStringLiteral("#FEF3C7") });
    EXPECT_EQ(clair.texte, QColor(Qt::black));
    EXPECT_EQ(clair.premiere, hex("#FDE68A")); // already contrasts enough with black
}

struct CasEntreprise {
    const char *json;
    QStringList attendu;
};

class CouleursEntreprise : public ::testing::TestWithParam<CasEntreprise>
{
};

TEST_P(CouleursEntreprise, LitLaListeOuRendUneListeVide)
{
    const auto entreprise = nlohmann::ordered_json::parse(GetParam().json);
    EXPECT_EQ(couleursEntreprise(entreprise), GetParam().attendu) << GetParam().json;
}

// A theme of the wrong shape gives an empty list, which the other functions turn into the
// defaults. In a mixed list the valid entries survive: five values here leave one.
INSTANTIATE_TEST_SUITE_P(Cas,
    CouleursEntreprise,
    ::testing::Values(CasEntreprise{ R"({"theme":{"couleurs":["#112233","#445566"]}})",
                          { QStringLiteral("#112233"), QStringLiteral("#445566") } },
        CasEntreprise{ R"({"theme":"bleu"})", {} },
        CasEntreprise{ R"({"theme":{"couleurs":"#112233"}})", {} },
        CasEntreprise{ R"({"theme":{}})", {} },
        CasEntreprise{ R"({})", {} },
        // Values that are not "#RRGGBB" are dropped instead of failing the root view.
        CasEntreprise{
            R"({"theme":{"couleurs":["#112233", 12, "rouge", "#12345", null]}})", { QStringLiteral("#112233") } },
        CasEntreprise{ R"({"theme":{"couleurs":["red"]}})", {} }));

TEST(Degrade, DeHautGaucheABasDroiteParToutesLesCouleurs)
{
    const QLinearGradient defaut = Degrade::depuis({});
    EXPECT_EQ(defaut.start(), QPointF(0, 0));
    EXPECT_EQ(defaut.finalStop(), QPointF(1, 1));
    ASSERT_EQ(defaut.stops().size(), 2);
    EXPECT_EQ(defaut.stops().at(0).second, hex("#2563EB"));
    EXPECT_EQ(defaut.stops().at(1).second, hex("#7C3AED"));

    const QLinearGradient trois =
        Degrade::depuis({ QStringLiteral("#FF0000"), QStringLiteral("#00FF00"), QStringLiteral("#0000FF") });
    // Stops the test here if the count is wrong, since reading a missing stop would go out of
    // range. Stops are evenly spaced, so the second of three sits at 1 / 2 = 0.5.
    ASSERT_EQ(trois.stops().size(), 3);
    EXPECT_DOUBLE_EQ(trois.stops().at(1).first, 0.5);
    EXPECT_EQ(trois.stops().at(1).second, hex("#00FF00"));
}

TEST(ThemeEntreprise, PrimaireFondsEtTexteSurPrimaire)
{
    // The dark theme changes the background and the surface but keeps the company's colour as
    // given, even a dark one.
    const ThemeEntreprise sombreFonce = themeEntreprise({ QStringLiteral("#1E3A8A") }, true);
    EXPECT_EQ(sombreFonce.primaire, hex("#1E3A8A"));
    EXPECT_EQ(sombreFonce.surPrimaire, QColor(Qt::white));
    EXPECT_EQ(sombreFonce.fond, hex("#111214"));
    EXPECT_EQ(sombreFonce.surface, hex("#1C1D20"));
    EXPECT_EQ(sombreFonce.palette.color(QPalette::Highlight), hex("#1E3A8A"));
    EXPECT_EQ(sombreFonce.palette.color(QPalette::HighlightedText), QColor(Qt::white));

    const ThemeEntreprise clairPale = themeEntreprise({ QStringLiteral("#FDE68A"), QStringLiteral("#000000") }, false);
    EXPECT_EQ(clairPale.surPrimaire, QColor(Qt::black)); // from the first colour alone
    EXPECT_EQ(clairPale.fond, hex("#F4F5F7"));
    EXPECT_EQ(clairPale.surface, QColor(Qt::white));
    EXPECT_EQ(clairPale.palette.color(QPalette::Window), hex("#F4F5F7"));

    const ThemeEntreprise defaut = themeEntreprise({}, false);
    EXPECT_EQ(defaut.primaire, hex("#2563EB"));
    // QColor stores alpha as an integer, so 0.15 does not come back exactly.
    EXPECT_NEAR(defaut.indicateurNavigation.alphaF(), 0.15, 0.01);
    EXPECT_TRUE(defaut.feuilleStyle.contains(QStringLiteral("border-radius: 16px")));
}

}
