/*
 * Tests the host's start, message routing and shutdown against fakes of the window layer, engine,
 * plugins and process. Full runs go through executer and put their actions in systeme.boucle, the
 * point where the window is open and ExecuterHote has not yet returned. Other tests open an
 * EngineHostWindow directly and send it messages. TearDown runs after each test body, when its
 * local windows are gone, and expects no view, engine, window or class to be left, so each test
 * also checks for leaks.
 */
#include <memory>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>

#include "Demarrage.h"
#include "EngineHostWindow.h"
#include "FausseApiFenetres.h"
#include "FauxMoteur.h"
#include "FauxPlugins.h"
#include "FauxSysteme.h"
#include "MessagesFenetre.h"

namespace
{

using Appel = FausseApiFenetres::Appel;

class FenetreHote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The journal is static and shared by all FauxPlugins objects, so entries from an earlier
        // test would otherwise still be there.
        FauxPlugins::enregistres().clear();
    }

    void TearDown() override
    {
        EXPECT_EQ(moteur.vuesVivantes, 0);
        EXPECT_EQ(moteur.moteursVivants, 0);
        // Catches a view ended twice, which the two live counts alone would not show.
        EXPECT_EQ(moteur.destructionsInvalides, 0);
        EXPECT_EQ(api.vivantes(), 0);
        // Count and registration are read through static functions: they belong to the process, so
        // a leftover here would reach into the next test.
        EXPECT_EQ(hote::Win32Window::activeWindowCount(), 0);
        EXPECT_FALSE(hote::Win32Window::windowClassRegistered());
        EXPECT_FALSE(api.classeEnregistree(hote::Win32Window::WindowClassName));
    }

    // Callers open the window themselves, which lets them drive it without ExecuterHote or a
    // message loop.
    std::unique_ptr<hote::EngineHostWindow> fenetre()
    {
        return std::make_unique<hote::EngineHostWindow>(
            api, moteur, plugins, erreur, hote::EngineProject::depuisDossier(u"C:\\Zendaro\\data"));
    }

    // The lowest handle, hence the first window created. It needs at least one entry, but works
    // after closing too, since destroyed windows stay in the table.
    [[nodiscard]] const FausseApiFenetres::FenetreFausse &principale() const
    {
        return api.fenetres.begin()->second;
    }

    int executer()
    {
        return hote::ExecuterHote(systeme, api, moteur, plugins, erreur);
    }

    FausseApiFenetres api;
    FauxMoteur moteur;
    FauxPlugins plugins;
    FauxSysteme systeme;
    std::ostringstream erreur;
};

TEST_F(FenetreHote, CacheeJusquALaPremiereTramePuisFermeeAvecLeCode0)
{
    // Both start with the wrong answer, so the test fails if the loop function never runs.
    bool visibleAvantTrame = true;
    int demandesAvantTrame = 0;
    systeme.boucle = [&] {
        visibleAvantTrame = principale().visible;
        demandesAvantTrame = moteur.demandesTrame;
        // Runs the callback left through onNextFrame; this is what makes the window visible.
        moteur.dessinerTrame();
        EXPECT_TRUE(principale().visible);
        EXPECT_TRUE(api.quitter.empty());
        // The user closes the window.
        api.detruireFenetre(api.fenetres.begin()->first);
        // Closing has already posted code 0 and ended the view while the loop function is still
        // running.
        EXPECT_EQ(api.quitter, std::vector<int>{ 0 });
        EXPECT_EQ(moteur.vuesVivantes, 0);
    };
    EXPECT_EQ(executer(), 0);
    EXPECT_FALSE(visibleAvantTrame);
    EXPECT_EQ(demandesAvantTrame, 1);
    EXPECT_EQ(principale().titre, u"Zendaro");
    EXPECT_EQ(principale().origine.x, 10);
    // The fake reports 96 dpi, so the requested size arrives unscaled.
    EXPECT_EQ(principale().taille.largeur, 1366);
    EXPECT_EQ(principale().taille.hauteur, 820);
    // Without a debugger no console step follows the failed attach, and COM is closed only after
    // the loop.
    EXPECT_EQ(systeme.journal, (std::vector<std::string>{ "attacher", "com", "boucle", "fin com" }));
    EXPECT_TRUE(erreur.str().empty());
}

// The application quits the loop itself with a non-zero code when its start failed (its window never drew).
TEST_F(FenetreHote, LeCodeDuMessageDeFinEstLeCodeDeSortie)
{
    // No loop function is set, so the loop ends with the window still open; TearDown then checks
    // that the host cleaned it up.
    systeme.codeQuitte = 1;
    EXPECT_EQ(executer(), 1);
    EXPECT_FALSE(principale().visible);
    EXPECT_EQ(systeme.journal, (std::vector<std::string>{ "attacher", "com", "boucle", "fin com" }));
}

TEST_F(FenetreHote, LaVueALaTailleDeLaZoneClienteEtDevientLeContenu)
{
    // One pixel taller than the fake's default of 780, so the expected height can only come from
    // this client area.
    api.zone = { 0, 0, 1350, 781 };
    systeme.boucle = [&] {
        api.detruireFenetre(api.fenetres.begin()->first);
    };
    ASSERT_EQ(executer(), 0);
    ASSERT_EQ(moteur.taillesVue.size(), 1u);
    EXPECT_EQ(moteur.taillesVue[0].largeur, 1350);
    EXPECT_EQ(moteur.taillesVue[0].hauteur, 781);
    const hote::Fenetre h = api.fenetres.begin()->first;
    const auto parent = api.appelsDe("parent");
    ASSERT_EQ(parent.size(), 1u);
    // The view's window is the child; the host window's handle is expected in x, where the fake
    // logs the parent.
    EXPECT_EQ(parent[0], (Appel{ "parent", FauxMoteur::FenetreVue, { int(h), 0 } }));
    EXPECT_EQ(api.appelsDe("focus"), (std::vector<Appel>{ { "focus", FauxMoteur::FenetreVue } }));
    // One registration for each of the seven native plugins.
    EXPECT_EQ(FauxPlugins::enregistres().size(), 7u);
    EXPECT_EQ(moteur.registrars.front(), "ConnectivityPlugin");
}

TEST_F(FenetreHote, ArgumentsEtCheminsTransmisAuMoteur)
{
    systeme.dossier = u"C:\\Programmes\\Zendaro";
    // The program name is dropped. The accented letter becomes the two UTF-8 bytes C3 A9. The lone
    // surrogate D800 has no UTF-8 form and gives an empty string instead of vanishing, so later
    // arguments would keep their positions.
    systeme.arguments =
        std::vector<std::u16string>{ u"Zendaro.exe", u"--x", u"\u00e9", std::u16string(1, char16_t(0xD800)) };
    systeme.boucle = [&] {
        api.detruireFenetre(api.fenetres.begin()->first);
    };
    ASSERT_EQ(executer(), 0);
    ASSERT_EQ(moteur.projets.size(), 1u);
    const auto &projet = moteur.projets[0];
    EXPECT_EQ(projet.entryPointArguments, (std::vector<std::string>{ "--x", "\xc3\xa9", "" }));
    // Both paths are built from the program folder plus its data subfolder, so a different folder
    // than the default shows that they follow it.
    EXPECT_EQ(projet.aotLibraryPath, u"C:\\Programmes\\Zendaro\\data\\app.so");
    EXPECT_EQ(projet.icuDataPath, u"C:\\Programmes\\Zendaro\\data\\icudtl.dat");
    EXPECT_EQ(projet.entryPoint, "");
}

// One refused step of the start, with the exact error text it should leave.
struct CasEchec {
    const char *nom;
    bool refuserMoteur;
    bool refuserVue;
    bool refuserFenetre;
    const char *message;
};

// GoogleTest finds this overload through the argument's type; without it a failure would print the
// struct's raw bytes.
void PrintTo(const CasEchec &cas, std::ostream *sortie)
{
    *sortie << cas.nom;
}

class EchecDemarrage : public FenetreHote, public ::testing::WithParamInterface<CasEchec>
{
};

TEST_P(EchecDemarrage, Code1SansMontrerNiBoucler)
{
    moteur.refuserMoteur = GetParam().refuserMoteur;
    moteur.refuserVue = GetParam().refuserVue;
    api.refuserCreation = GetParam().refuserFenetre;
    EXPECT_EQ(executer(), 1);
    EXPECT_EQ(erreur.str(), GetParam().message);
    // When the window itself was refused the table is empty and the loop checks nothing.
    for (const auto &[h, f] : api.fenetres)
        EXPECT_FALSE(f.visible);
    EXPECT_TRUE(api.quitter.empty());
    EXPECT_TRUE(FauxPlugins::enregistres().empty());
    // A failed start stops before the message loop, and the closing COM step is not reached
    // either.
    EXPECT_EQ(systeme.journal, (std::vector<std::string>{ "attacher", "com" }));
}

// A missing engine is reported with the same text as a missing view, while a refused window leaves
// no text. The lambda turns nom into part of the test's name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cas,
    EchecDemarrage,
    ::testing::Values(CasEchec{ "sansVue", false, true, false, "Failed to create view controller.\n" },
        CasEchec{ "sansMoteur", true, false, false, "Failed to create view controller.\n" },
        CasEchec{ "sansFenetre", false, false, true, "" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(FenetreHote, LeMoteurPasseEnPremierSurLesMessages)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    const hote::Fenetre h = hoteFenetre->handle();
    // Opening has already sent messages to default processing; clearing them leaves only what the
    // test sends.
    api.parDefaut.clear();

    moteur.messageTraite = 0x0200;
    moteur.resultatTraite = 42;
    EXPECT_EQ(api.envoyer(h, 0x0200), 42);
    EXPECT_TRUE(api.parDefaut.empty());

    // Unhandled: on to the base, whose default processing gets it.
    EXPECT_EQ(api.envoyer(h, 0x0201), 0);
    EXPECT_EQ(api.parDefaut.size(), 1u);

    // A message the window handles itself: when the engine claims it, the window does nothing.
    moteur.messageTraite = hote::message::Size;
    api.appels.clear();
    // The window's own handling would return 0, so 42 proves that the engine's answer came back.
    EXPECT_EQ(api.envoyer(h, hote::message::Size), 42);
    // Handling the size itself would have logged a move of the content window.
    EXPECT_TRUE(api.appels.empty());
}

TEST_F(FenetreHote, ChangementDePolicesRechargeLesPolicesDuMoteur)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    api.parDefaut.clear();
    api.envoyer(hoteFenetre->handle(), hote::message::FontChange);
    EXPECT_EQ(moteur.rechargementsPolices, 1);
    // The message is used and still passed on: one reload and one default processing.
    EXPECT_EQ(api.parDefaut.size(), 1u);

    // Once the view is gone, nothing is offered to the engine any more.
    api.detruireFenetre(hoteFenetre->handle());
    const auto offerts = moteur.messagesOfferts.size();
    // The handle comes from the table because the object has none left after the destruction.
    api.envoyer(api.fenetres.begin()->first, hote::message::FontChange);
    EXPECT_EQ(moteur.rechargementsPolices, 1);
    EXPECT_EQ(moteur.messagesOfferts.size(), offerts);
}

TEST_F(FenetreHote, DetruireLObjetFenetreOuverteLibereLeMoteurUneSeuleFois)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    EXPECT_EQ(moteur.vuesVivantes, 1);
    // Deleting an open window could end the view twice, once from the destroy message and once
    // from the object's own teardown; a second attempt would raise destructionsInvalides.
    hoteFenetre.reset();
    EXPECT_EQ(moteur.vuesVivantes, 0);
    EXPECT_EQ(moteur.moteursVivants, 0);
    EXPECT_EQ(api.appelsDe("detruire").size(), 1u);
}

TEST_F(FenetreHote, MessagesPendantLaFinDeLaVueNeLuiSontPlusOfferts)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    const hote::Fenetre h = hoteFenetre->handle();
    // Sends the parent a message from the middle of the view's destruction, when the engine must
    // no longer be asked.
    moteur.pendantDestruction = [&] {
        api.envoyer(h, 0x0210 /* a child's notification */);
    };
    api.detruireFenetre(h);
    // Stays 0 only if the window stops offering messages before the view has finished going down.
    EXPECT_EQ(moteur.offresPendantDestruction, 0);
    EXPECT_EQ(moteur.vuesVivantes, 0);

    // The same when the window object goes with its view still there.
    auto seconde = fenetre();
    ASSERT_TRUE(seconde->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    const hote::Fenetre h2 = seconde->handle();
    // The hook has to aim at the new window, since the first one is already destroyed.
    moteur.pendantDestruction = [&] {
        api.envoyer(h2, 0x0210);
    };
    seconde.reset();
    EXPECT_EQ(moteur.offresPendantDestruction, 0);
}

TEST_F(FenetreHote, RouvrirRemplaceLaVueSansFuiteNiDoubleDestruction)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    // Each opening builds its own engine and view; the first pair is gone by the next line, which
    // finds a single view.
    EXPECT_EQ(moteur.projets.size(), 2u);
    EXPECT_EQ(moteur.vuesVivantes, 1);
    EXPECT_EQ(api.vivantes(), 1);
    // The first frame of the first view can no longer show anything: its callback went with it.
    moteur.dessinerTrame();
    // The newest window has the highest handle. The engine keeps one callback, so the first view
    // must end before the second registers its own; in the other order destroyViewController would
    // clear the new callback and this window would stay hidden.
    EXPECT_TRUE(api.fenetres.rbegin()->second.visible);
}

TEST_F(FenetreHote, FermetureSansQuitterLaisseLaBoucleContinuer)
{
    auto hoteFenetre = fenetre();
    ASSERT_TRUE(hoteFenetre->Open(u"Zendaro", { 10, 10 }, { 1366, 820 }));
    api.detruireFenetre(hoteFenetre->handle());
    // Nothing here asked for a quit on closing, so none is posted, whereas the window of a full
    // run posts 0.
    EXPECT_TRUE(api.quitter.empty());
    EXPECT_EQ(moteur.vuesVivantes, 0);
}

// The answers of the process services and the console steps they should lead to. journal holds
// only those steps, because the test appends the three common to every successful run.
struct CasConsole {
    const char *nom;
    bool parente;
    bool debogueur;
    bool creee;
    bool sortie;
    bool erreur;
    std::vector<std::string> journal;
    int resynchronisations;
};

void PrintTo(const CasConsole &cas, std::ostream *sortie)
{
    *sortie << cas.nom;
}

class ConsoleDiagnostic : public FenetreHote, public ::testing::WithParamInterface<CasConsole>
{
};

TEST_P(ConsoleDiagnostic, OuverteSeulementSousDebogueurSansConsoleParente)
{
    systeme.consoleParente = GetParam().parente;
    systeme.debogueur = GetParam().debogueur;
    systeme.consoleCreee = GetParam().creee;
    systeme.sortieRouverte = GetParam().sortie;
    systeme.erreurRouverte = GetParam().erreur;
    systeme.boucle = [&] {
        api.detruireFenetre(api.fenetres.begin()->first);
    };
    // Even a refused console must not stop the start: every case ends with code 0.
    ASSERT_EQ(executer(), 0);
    auto attendu = GetParam().journal;
    attendu.insert(attendu.end(), { "com", "boucle", "fin com" });
    EXPECT_EQ(systeme.journal, attendu);
    EXPECT_EQ(moteur.resynchronisations, GetParam().resynchronisations);
}

// A parent console settles the matter even under a debugger. Otherwise a console is created only
// for a debugger. A stream that cannot be reopened is followed at once by a duplication onto its
// own descriptor, 1 for output and 2 for errors. The engine's output is resynchronised once, and
// only if a console was really created.
INSTANTIATE_TEST_SUITE_P(Cas,
    ConsoleDiagnostic,
    ::testing::Values(CasConsole{ "consoleParente", true, true, true, true, true, { "attacher" }, 0 },
        CasConsole{ "doubleClicSansDebogueur", false, false, true, true, true, { "attacher" }, 0 },
        CasConsole{ "debogueur",
            false,
            true,
            true,
            true,
            true,
            { "attacher", "creer console", "rouvrir sortie", "rouvrir erreur", "synchroniser" },
            1 },
        CasConsole{ "fluxNonRouverts",
            false,
            true,
            true,
            false,
            false,
            { "attacher",
                "creer console",
                "rouvrir sortie",
                "dupliquer sur 1",
                "rouvrir erreur",
                "dupliquer sur 2",
                "synchroniser" },
            1 },
        CasConsole{ "consoleRefusee", false, true, false, true, true, { "attacher", "creer console" }, 0 }),
    [](const auto &info) { return std::string(info.param.nom); });

}
