/*
 * Tests Win32Window without an engine, then ApplyTitleBarTheme, using only the fake window layer.
 * The content child is just a handle given to SetContentWindow. Many tests open a window, clear
 * the logs, send a message and compare the exact calls it caused. Window count and class
 * registration are shared by all window objects, so TearDown expects both to be back at their
 * initial state once the test's windows are gone.
 */
#include <cstring>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "FausseApiFenetres.h"
#include "MessagesFenetre.h"
#include "ThemeBarreTitre.h"
#include "Win32Window.h"

namespace
{

using Appel = FausseApiFenetres::Appel;

class FenetreBase : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(hote::Win32Window::activeWindowCount(), 0);
        EXPECT_FALSE(hote::Win32Window::windowClassRegistered());
    }

    // An open window, with a content child when asked.
    std::unique_ptr<hote::Win32Window> ouvrir(bool avecContenu = true)
    {
        auto fenetre = std::make_unique<hote::Win32Window>(api);
        // An expectation, not an assertion: ASSERT_TRUE returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(fenetre->Open(u"Essai", { 10, 10 }, { 400, 300 }));
        if (avecContenu)
            fenetre->SetContentWindow(0x900);
        // Drops what opening and attaching logged. The window table and the registration counters
        // are kept.
        api.appels.clear();
        api.parDefaut.clear();
        return fenetre;
    }

    FausseApiFenetres api;
};

// A monitor's dpi, with the position and size expected for a request of 1366 by 820 at 10, 10.
struct CasDpi {
    std::uint32_t dpi;
    hote::Point origine;
    hote::Taille taille;
};

void PrintTo(const CasDpi &cas, std::ostream *sortie)
{
    *sortie << cas.dpi << " dpi";
}

class FenetreDpi : public FenetreBase, public ::testing::WithParamInterface<CasDpi>
{
};

TEST_P(FenetreDpi, PositionEtTailleMisesAEchelleEtTronquees)
{
    api.dpi = GetParam().dpi;
    hote::Win32Window fenetre(api);
    ASSERT_TRUE(fenetre.Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    ASSERT_EQ(api.fenetres.size(), 1u);
    const auto &creee = api.fenetres.begin()->second;
    EXPECT_EQ(creee.origine.x, GetParam().origine.x);
    EXPECT_EQ(creee.origine.y, GetParam().origine.y);
    EXPECT_EQ(creee.taille.largeur, GetParam().taille.largeur);
    EXPECT_EQ(creee.taille.hauteur, GetParam().taille.hauteur);
    // The monitor is the one nearest to the unscaled origin.
    ASSERT_EQ(api.pointsMoniteur.size(), 1u);
    EXPECT_EQ(api.pointsMoniteur[0].x, 10);
    EXPECT_EQ(api.pointsMoniteur[0].y, 10);
}

// The factor is dpi / 96 and fractions are cut. At 120 it is 1.25: 10 gives 12.5, so 12, and 1366
// gives 1707.5, so 1707, where rounding would give 13 and 1708. At 144 it is 1.5, and 1366 gives
// exactly 2049.
INSTANTIATE_TEST_SUITE_P(Moniteurs,
    FenetreDpi,
    ::testing::Values(CasDpi{ 96, { 10, 10 }, { 1366, 820 } },
        CasDpi{ 120, { 12, 12 }, { 1707, 1025 } },
        CasDpi{ 144, { 15, 15 }, { 2049, 1230 } },
        CasDpi{ 192, { 20, 20 }, { 2732, 1640 } }),
    [](const auto &info) { return std::to_string(info.param.dpi); });

TEST_F(FenetreBase, CreeeCacheAvecSonTitreEtLObjetRattacheAvantLaFinDeLaCreation)
{
    hote::Win32Window fenetre(api);
    ASSERT_TRUE(fenetre.Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    const auto &[handle, creee] = *api.fenetres.begin();
    EXPECT_EQ(creee.titre, u"Zendaro");
    EXPECT_EQ(creee.classe, hote::Win32Window::WindowClassName);
    EXPECT_EQ(creee.style, hote::style::OverlappedWindow);
    // With this bit in the style, Windows would show the window as soon as it is created.
    EXPECT_EQ(creee.style & hote::style::Visible, 0u);
    EXPECT_FALSE(creee.visible);
    // The pointer reaches the entry through the creation message, so messages sent later in the
    // creation already find their object.
    EXPECT_EQ(creee.donnee, &fenetre);
    EXPECT_EQ(fenetre.handle(), handle);
    EXPECT_EQ(api.echelleNonCliente, std::vector<hote::Fenetre>{ handle });

    // False is the previous visibility, not a failure: the window was hidden until now.
    EXPECT_FALSE(fenetre.Reveal());
    EXPECT_TRUE(api.fenetres.begin()->second.visible);
}

TEST_F(FenetreBase, CreationRefuseeEchoue)
{
    api.refuserCreation = true;
    hote::Win32Window fenetre(api);
    // The failed object is still destroyed at the end of the test, and TearDown checks that the
    // class does not stay behind.
    EXPECT_FALSE(fenetre.Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    EXPECT_EQ(fenetre.handle(), 0u);
}

TEST_F(FenetreBase, MessageAvantLaCreationOuSansObjetVaAuTraitementParDefaut)
{
    // This handle has no table entry and therefore no user data, so the procedure has no object to
    // call.
    EXPECT_EQ(api.envoyer(0x555, 0x0024), 0);
    ASSERT_EQ(api.parDefaut.size(), 1u);
    EXPECT_EQ(api.parDefaut[0], (std::pair<hote::Fenetre, std::uint32_t>{ 0x555, 0x0024 }));
}

TEST_F(FenetreBase, SansEchelleNonClienteLaCreationReussitQuandMeme)
{
    api.echelleNonClienteDisponible = false;
    hote::Win32Window fenetre(api);
    EXPECT_TRUE(fenetre.Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
}

TEST_F(FenetreBase, ContenuRattacheCouvreLaZoneClienteEtAFocus)
{
    hote::Win32Window fenetre(api);
    ASSERT_TRUE(fenetre.Open(u"Essai", { 10, 10 }, { 400, 300 }));
    api.appels.clear();
    // Differs from the 400 by 300 given to Open, so the child's size must come from the client
    // area.
    api.zone = { 0, 0, 640, 480 };
    fenetre.SetContentWindow(0x900);
    // The whole log is compared, which fixes the order too: attach, then fit, then focus.
    EXPECT_EQ(api.appels,
        (std::vector<Appel>{ { "parent", 0x900, { int(fenetre.handle()), 0 } },
            { "deplacer", 0x900, { 0, 0 }, { 640, 480 }, true },
            { "focus", 0x900 } }));
}

TEST_F(FenetreBase, TailleActivationEtDpiSuiventLeContenu)
{
    auto fenetre = ouvrir();
    const hote::Fenetre h = fenetre->handle();

    // Changed after the window was opened, so the size handler has to ask for the client area
    // again.
    api.zone = { 0, 0, 1000, 700 };
    EXPECT_EQ(api.envoyer(h, hote::message::Size), 0);
    EXPECT_EQ(api.appels, (std::vector<Appel>{ { "deplacer", 0x900, { 0, 0 }, { 1000, 700 }, true } }));

    api.appels.clear();
    EXPECT_EQ(api.envoyer(h, hote::message::Activate, 1), 0);
    EXPECT_EQ(api.appels, (std::vector<Appel>{ { "focus", 0x900 } }));

    api.appels.clear();
    // The rectangle holds edges, not a size: the width is 2149 - 100 = 2049 and the height 1280 -
    // 50 = 1230.
    hote::Rectangle suggere{ 100, 50, 2149, 1280 };
    EXPECT_EQ(api.envoyer(h, hote::message::DpiChanged, 0x00900090, reinterpret_cast<std::intptr_t>(&suggere)), 0);
    // The window itself is placed, not its content. The fake sends no size message after a
    // placement, so no move of the child follows here.
    EXPECT_EQ(api.appels, (std::vector<Appel>{ { "placer", h, { 100, 50 }, { 2049, 1230 } } }));
    EXPECT_TRUE(api.parDefaut.empty());
}

TEST_F(FenetreBase, SansContenuTailleEtActivationNeTouchentRien)
{
    auto fenetre = ouvrir(false);
    // Without content the message still counts as handled: it returns 0 and does not reach default
    // processing.
    EXPECT_EQ(api.envoyer(fenetre->handle(), hote::message::Size), 0);
    EXPECT_EQ(api.envoyer(fenetre->handle(), hote::message::Activate), 0);
    EXPECT_TRUE(api.appels.empty());
    EXPECT_TRUE(api.parDefaut.empty());
}

TEST_F(FenetreBase, AutreMessageAuTraitementParDefautAvecLaFenetreDeLObjet)
{
    auto fenetre = ouvrir();
    // The fake's default processing only logs, so the window stays open until the object goes.
    api.envoyer(fenetre->handle(), 0x0010 /* close request */);
    ASSERT_EQ(api.parDefaut.size(), 1u);
    EXPECT_EQ(api.parDefaut[0], (std::pair<hote::Fenetre, std::uint32_t>{ fenetre->handle(), 0x0010 }));
}

// quitteAttendus lists the posted exit codes; an empty list means that no quit may be posted.
struct CasQuitter {
    const char *nom;
    bool quitterALaFermeture;
    std::vector<int> quitteAttendus;
};

void PrintTo(const CasQuitter &cas, std::ostream *sortie)
{
    *sortie << cas.nom;
}

class FermetureFenetre : public FenetreBase, public ::testing::WithParamInterface<CasQuitter>
{
};

TEST_P(FermetureFenetre, QuitteSeulementQuandDemande)
{
    auto fenetre = ouvrir();
    fenetre->SetQuitWhenClosed(GetParam().quitterALaFermeture);
    const hote::Fenetre h = fenetre->handle();
    ASSERT_TRUE(api.detruireFenetre(h));
    EXPECT_EQ(api.quitter, GetParam().quitteAttendus);
    // The object must forget its handle when the window is destroyed from outside, or deleting it
    // would aim at a dead window.
    EXPECT_EQ(fenetre->handle(), 0u);
    // The object lives on: the class stays registered until the last window object goes.
    EXPECT_TRUE(hote::Win32Window::windowClassRegistered());
    EXPECT_TRUE(api.classeEnregistree(hote::Win32Window::WindowClassName));
    fenetre.reset();
    // Still one: deleting the object does not try to destroy the window a second time.
    EXPECT_EQ(api.appelsDe("detruire").size(), 1u);
    EXPECT_EQ(api.quitter, GetParam().quitteAttendus);
}

INSTANTIATE_TEST_SUITE_P(Cas,
    FermetureFenetre,
    ::testing::Values(CasQuitter{ "quitte", true, { 0 } }, CasQuitter{ "continue", false, {} }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(FenetreBase, ClasseEnregistreeUneFoisEtRetireeApresLaDerniereFenetre)
{
    auto premiere = ouvrir();
    auto seconde = ouvrir();
    // The fake counts refused attempts too, so 1 shows that the second window did not even try.
    EXPECT_EQ(api.enregistrements, 1);
    EXPECT_EQ(hote::Win32Window::activeWindowCount(), 2);

    premiere.reset();
    EXPECT_EQ(api.vivantes(), 1);
    // Another window object is still alive, and the class must outlast it.
    EXPECT_TRUE(api.classeEnregistree(hote::Win32Window::WindowClassName));
    EXPECT_TRUE(hote::Win32Window::windowClassRegistered());

    seconde.reset();
    EXPECT_EQ(api.vivantes(), 0);
    EXPECT_FALSE(api.classeEnregistree(hote::Win32Window::WindowClassName));
    EXPECT_EQ(api.desenregistrementsReussis, 1);

    // A later window registers the class again.
    auto troisieme = ouvrir();
    // A new attempt, up from 1: the registration state was reset with the last window.
    EXPECT_EQ(api.enregistrements, 2);
    EXPECT_TRUE(api.classeEnregistree(hote::Win32Window::WindowClassName));
}

TEST_F(FenetreBase, RouvrirDetruitLaFenetrePrecedente)
{
    auto fenetre = ouvrir();
    const hote::Fenetre premiere = fenetre->handle();
    ASSERT_TRUE(fenetre->Open(u"Encore", { 10, 10 }, { 400, 300 }));
    // The fake does not reuse handles, so a different one proves that a new window was created.
    EXPECT_NE(fenetre->handle(), premiere);
    EXPECT_FALSE(api.fenetres[premiere].vivante);
    EXPECT_EQ(api.vivantes(), 1);
    // The object lives through the reopening, so the class stays registered and is not requested
    // again.
    EXPECT_EQ(api.enregistrements, 1);
}

// Builds a four-byte registry number in the machine's byte order; on little-endian Windows
// dword(1) holds 01 00 00 00.
hote::ValeurRegistre dword(std::uint32_t valeur)
{
    hote::ValeurRegistre v{ hote::TypeRegistreDword, std::vector<std::uint8_t>(4) };
    std::memcpy(v.octets.data(), &valeur, 4);
    return v;
}

// An empty attendus means that the title bar is left alone, which differs from setting it to
// light.
struct CasTheme {
    const char *nom;
    std::optional<hote::ValeurRegistre> valeur;
    std::vector<Appel> attendus;
};

void PrintTo(const CasTheme &cas, std::ostream *sortie)
{
    *sortie << cas.nom;
}

class ThemeBarreTitre : public FenetreBase, public ::testing::WithParamInterface<CasTheme>
{
};

TEST_P(ThemeBarreTitre, SombreSeulementQuandLesApplicationsSontEnSombre)
{
    api.theme = GetParam().valeur;
    // Needs only a handle: no window object exists here, and the fake accepts a handle it does not
    // know.
    hote::ApplyTitleBarTheme(api, 0x321);
    EXPECT_EQ(api.appels, GetParam().attendus);
    EXPECT_EQ(api.cleLue, u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
    EXPECT_EQ(api.valeurLue, u"AppsUseLightTheme");
}

// 0 means dark, while 1 and 7 both give light. An absent value, a wrong type or a wrong length
// causes no call. The text case has the right length, so only its type rules it out. The
// eight-byte and two-byte cases are all zeros, so reading them without checking would wrongly give
// dark.
INSTANTIATE_TEST_SUITE_P(Valeurs,
    ThemeBarreTitre,
    ::testing::Values(CasTheme{ "sombre", dword(0), { { "sombre", 0x321, {}, {}, true } } },
        CasTheme{ "clair", dword(1), { { "sombre", 0x321, {}, {}, false } } },
        CasTheme{ "autreNombre", dword(7), { { "sombre", 0x321, {}, {}, false } } },
        CasTheme{ "absente", std::nullopt, {} },
        CasTheme{ "texte", hote::ValeurRegistre{ 1, { '0', 0, 0, 0 } }, {} },
        CasTheme{ "qword", hote::ValeurRegistre{ 11, std::vector<std::uint8_t>(8) }, {} },
        CasTheme{ "dwordTronque", hote::ValeurRegistre{ hote::TypeRegistreDword, { 0, 0 } }, {} }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(FenetreBase, ThemeAppliqueALaCreationEtAuChangementDeCouleurs)
{
    // Set before opening, because the theme is already applied during creation.
    api.theme = dword(0);
    hote::Win32Window fenetre(api);
    ASSERT_TRUE(fenetre.Open(u"Essai", { 10, 10 }, { 400, 300 }));
    EXPECT_EQ(api.appelsDe("sombre"), (std::vector<Appel>{ { "sombre", fenetre.handle(), {}, {}, true } }));

    api.appels.clear();
    // The message must read the registry again: a remembered value would still give dark.
    api.theme = dword(1);
    EXPECT_EQ(api.envoyer(fenetre.handle(), hote::message::DwmColorizationColorChanged), 0);
    EXPECT_EQ(api.appels, (std::vector<Appel>{ { "sombre", fenetre.handle(), {}, {}, false } }));
}

}
