/*
 * Checks two parts of the engine host: the project description built from a data folder, and the
 * registration of the native plugins. The project tests build an EngineProject from a folder, then
 * read its UTF-16 paths directly or as UTF-8 C strings through ProjetMoteurC. The plugin tests run
 * RegisterNativePlugins against a fake engine and fake plugin libraries, then compare the names
 * asked of the engine with the registrations that FauxPlugins recorded.
 */
#include <string>

#include <gtest/gtest.h>

#include "EngineProject.h"
#include "FauxMoteur.h"
#include "FauxPlugins.h"
#include "NativePlugins.h"
#include "ProjetMoteurC.h"

namespace
{

TEST(ProjetMoteur, CheminsDansLeDossierDeDonnees)
{
    const auto projet = hote::EngineProject::depuisDossier(u"C:\\Program Files\\Zendaro\\data");
    EXPECT_EQ(projet.assetsPath, u"C:\\Program Files\\Zendaro\\data\\ressources_moteur");
    EXPECT_EQ(projet.icuDataPath, u"C:\\Program Files\\Zendaro\\data\\icudtl.dat");
    EXPECT_EQ(projet.aotLibraryPath, u"C:\\Program Files\\Zendaro\\data\\app.so");
    EXPECT_EQ(projet.entryPoint, "");
    EXPECT_TRUE(projet.entryPointArguments.empty());
    EXPECT_EQ(projet.options, (std::array<std::int32_t, 2>{ 0, 0 }));
}

TEST(ProjetMoteur, VueCEnUtf8AvecSesArgumentsDansLOrdre)
{
    // The accent makes the conversion visible: U+00E9 is one UTF-16 unit but two UTF-8 bytes, C3
    // A9.
    auto projet = hote::EngineProject::depuisDossier(u"D:\\Caf\u00e9\\data");
    // The empty argument in the middle must keep its place, so the count stays 3 and "é" stays at
    // index 2.
    projet.entryPointArguments = { "un", "", "\xc3\xa9" };
    const hote::ProjetMoteurC vue(projet);
    const ZendaroEngineProject *c = vue.donnees();
    EXPECT_STREQ(c->assetsPath, "D:\\Caf\xc3\xa9\\data\\ressources_moteur");
    EXPECT_STREQ(c->icuDataPath, "D:\\Caf\xc3\xa9\\data\\icudtl.dat");
    EXPECT_STREQ(c->aotLibraryPath, "D:\\Caf\xc3\xa9\\data\\app.so");
    EXPECT_STREQ(c->entryPoint, "");
    ASSERT_EQ(c->entryPointArgumentCount, 3);
    EXPECT_STREQ(c->entryPointArguments[0], "un");
    EXPECT_STREQ(c->entryPointArguments[1], "");
    EXPECT_STREQ(c->entryPointArguments[2], "\xc3\xa9");
    EXPECT_EQ(c->options[0], 0);
    EXPECT_EQ(c->options[1], 0);

    projet.entryPointArguments.clear();
    const hote::ProjetMoteurC sansArgument(projet);
    EXPECT_EQ(sansArgument.donnees()->entryPointArgumentCount, 0);
}

class PluginsNatifs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The record is static, so it outlives each fixture; without this, the size and order
        // checks would also see the previous test's registrations.
        FauxPlugins::enregistres().clear();
    }
    FauxMoteur moteur;
    FauxPlugins plugins;
};

TEST_F(PluginsNatifs, LesSeptDansLOrdreAvecLeRegistrarDuMoteur)
{
    hote::RegisterNativePlugins(moteur, moteur.moteur(), plugins);
    const std::vector<std::string> ordre{ "ConnectivityPlugin",
        "FileDialogPlugin",
        "SecureStoragePlugin",
        "PrintPlugin",
        "SharePlugin",
        "SqliteLibraryPlugin",
        "UrlOpenerPlugin" };
    EXPECT_EQ(moteur.registrars, ordre);
    ASSERT_EQ(FauxPlugins::enregistres().size(), ordre.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) {
        EXPECT_EQ(FauxPlugins::enregistres()[i].first, ordre[i]);
        EXPECT_EQ(FauxPlugins::enregistres()[i].second, moteur.registrar());
    }
}

TEST_F(PluginsNatifs, UnPluginSansRegistrarOuSansBibliothequeNEmpechePasLesAutres)
{
    moteur.pluginsInconnus = { "PrintPlugin" };
    plugins.absents = { "ConnectivityPlugin", "UrlOpenerPlugin" };
    hote::RegisterNativePlugins(moteur, moteur.moteur(), plugins);
    // The engine is asked for all seven registrars, even for the plugins whose library is absent.
    // One then has no registrar and two have no library, which leaves 7 - 1 - 2 = 4 registrations,
    // still in order.
    EXPECT_EQ(moteur.registrars.size(), 7u);
    std::vector<std::string> noms;
    for (const auto &[nom, registrar] : FauxPlugins::enregistres())
        noms.push_back(nom);
    EXPECT_EQ(noms,
        (std::vector<std::string>{ "FileDialogPlugin", "SecureStoragePlugin", "SharePlugin", "SqliteLibraryPlugin" }));
}

}
