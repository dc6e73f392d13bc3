// Zendaro.exe under Wine with the stand-in engine library: window, first frame, arguments, exit codes and
// version block. One private Wine prefix in a temporary folder for the whole suite.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrefixeWine.h"

namespace
{

namespace fs = std::filesystem;
using namespace wine;

fs::path programme()
{
    return dossier() / "programme";
}

// Two lowercase digits per byte. The loop variable is unsigned so that a byte such as 0xc3 gives
// the indexes 12 and 3; as a signed char it could give a negative index.
std::string hexa(const std::string &texte)
{
    static const char chiffres[] = "0123456789abcdef";
    std::string resultat;
    for (unsigned char c : texte) {
        resultat.push_back(chiffres[c >> 4]);
        resultat.push_back(chiffres[c & 15]);
    }
    return resultat;
}

// Registered while static objects are initialised, before the tests run; googletest then owns the
// environment and deletes it. The callable copies the three binaries side by side, and copy_file
// throws if one is missing, so they must be built first.
const auto *s_prefixe = ::testing::AddGlobalTestEnvironment(new Prefixe("zendaro_wine", [] {
    fs::create_directories(programme());
    for (const char *fichier : { "Zendaro.exe", "app.dll", "lire_version.exe" })
        fs::copy_file(fs::path(ZENDARO_WINDOWS_BIN) / fichier, programme() / fichier);
}));

// Runs the program and keeps the path of the last run's journal, so a test calls executer before
// journal.
class HoteWindows : public ::testing::Test
{
protected:
    // Returns the program's exit code. The variables are taken by value because the journal's path
    // is added to them, in Windows form since a Windows program reads it.
    int executer(const std::vector<std::string> &arguments, Variables variables)
    {
        static int numero = 0;
        // The counter is shared by all the tests in the process, so each run writes to its own
        // file and cannot read lines left by another.
        m_journal = dossier() / ("journal" + std::to_string(++numero) + ".txt");
        variables.emplace_back("ZENDARO_FACTICE_JOURNAL", cheminWindows(m_journal));
        std::vector<std::string> commande{ ZENDARO_WINE64, (programme() / "Zendaro.exe").string() };
        commande.insert(commande.end(), arguments.begin(), arguments.end());
        return lancer(commande, variables);
    }

    [[nodiscard]] Journal journal() const
    {
        return lire(m_journal);
    }

    fs::path m_journal;
};

TEST_F(HoteWindows, FenetreCacheeJusquALaPremiereTrameEtFermeeAvecLeCode0)
{
    // An accent, a character outside the 16-bit range and a space: these check both the UTF-8
    // conversion and the quoting of arguments on the way to the engine.
    const std::vector<std::string> arguments{ "simple", "accentu\xc3\xa9", "\xf0\x9f\x98\x80", "deux mots" };
    ASSERT_EQ(executer(arguments, { { "ZENDARO_FACTICE_FERMER", "1" } }), 0);
    const Journal j = journal();

    EXPECT_EQ(valeur(j, "titre"), "Zendaro");
    EXPECT_EQ(valeur(j, "visible_avant_trame"), "0");
    EXPECT_EQ(valeur(j, "visible_apres_trame"), "1");
    EXPECT_EQ(valeur(j, "contenu_enfant"), "1");
    EXPECT_EQ(valeur(j, "contenu_couvre_client"), "1");
    EXPECT_EQ(valeur(j, "contenu_a_focus"), "1");
    // The expected position and size follow the screen's scale, cut to whole pixels. At 96 dpi
    // they are 10,10,1366,820; at 144 dpi, 15,15,2049,1230.
    const double echelle = std::stoi(valeur(j, "dpi")) / 96.0;
    EXPECT_EQ(valeur(j, "fenetre"),
        std::to_string(int(10 * echelle)) + "," + std::to_string(int(10 * echelle)) + ","
            + std::to_string(int(1366 * echelle)) + "," + std::to_string(int(820 * echelle)));

    EXPECT_EQ(valeur(j, "contenu_apres_redimension"), valeur(j, "client_apres_redimension"));
    // Searching backwards from position 0 tests the prefix only: the client area starts at 0,0.
    // The next check rules out an empty area, which would make the equality above meaningless.
    EXPECT_NE(valeur(j, "client_apres_redimension").rfind("0,0,", 0), std::string::npos);
    EXPECT_NE(valeur(j, "client_apres_redimension"), "0,0,0,0");

    EXPECT_EQ(valeur(j, "arguments"), "4");
    std::vector<std::string> attendus;
    for (const auto &argument : arguments)
        attendus.push_back(hexa(argument));
    EXPECT_EQ(valeurs(j, "argument"), attendus);

    // The engine's files are expected under the program's own folder.
    const std::string donnees = cheminWindows(programme()) + "\\data";
    EXPECT_EQ(valeur(j, "assets"), donnees + "\\ressources_moteur");
    EXPECT_EQ(valeur(j, "icu"), donnees + "\\icudtl.dat");
    EXPECT_EQ(valeur(j, "aot"), donnees + "\\app.so");
    EXPECT_EQ(valeur(j, "entree"), "");
    EXPECT_EQ(valeur(j, "options"), "0,0");

    // The vectors are compared whole, so the order of registration counts as well as the names. A
    // new plugin must be added here and in the count below.
    EXPECT_EQ(valeurs(j, "plugin"),
        (std::vector<std::string>{ "ConnectivityPlugin",
            "FileDialogPlugin",
            "SecureStoragePlugin",
            "PrintPlugin",
            "SharePlugin",
            "SqliteLibraryPlugin",
            "UrlOpenerPlugin" }));
    EXPECT_EQ(valeur(j, "plugins"), "7");
    EXPECT_EQ(valeur(j, "messages_offerts"), "1");
    // The view and its engine are released once, when the window goes.
    EXPECT_EQ(valeur(j, "vue_detruite"), "1");
}

TEST_F(HoteWindows, SansArgumentLeMoteurNEnRecoitAucun)
{
    ASSERT_EQ(executer({}, { { "ZENDARO_FACTICE_FERMER", "1" } }), 0);
    const Journal j = journal();
    EXPECT_EQ(valeur(j, "arguments"), "0");
    EXPECT_TRUE(valeurs(j, "argument").empty());
}

// The vue_refusee line shows that the journal was written, so the missing title, frame and plugin
// lines really mean those steps were not reached.
TEST_F(HoteWindows, VueRefuseeDonneLeCode1SansMontrerLaFenetre)
{
    ASSERT_EQ(executer({ "x" }, { { "ZENDARO_FACTICE_REFUS", "1" } }), 1);
    const Journal j = journal();
    EXPECT_EQ(valeur(j, "vue_refusee"), "1");
    EXPECT_TRUE(valeurs(j, "titre").empty());
    EXPECT_TRUE(valeurs(j, "visible_apres_trame").empty());
    EXPECT_TRUE(valeurs(j, "plugin").empty());
}

// The reader runs under Wine too, so it takes Windows paths. It returns 0 even when a resource is
// absent, hence a check on each value.
TEST_F(HoteWindows, BlocDeVersionIconeEtManifesteDuProgramme)
{
    const fs::path sortie = dossier() / "version.txt";
    ASSERT_EQ(lancer({ ZENDARO_WINE64,
                  (programme() / "lire_version.exe").string(),
                  cheminWindows(programme() / "Zendaro.exe"),
                  cheminWindows(sortie) }),
        0);
    const Journal j = lire(sortie);
    for (const char *nom : { "CompanyName", "FileDescription", "InternalName", "ProductName" })
        EXPECT_EQ(valeur(j, nom), "Zendaro") << nom;
    EXPECT_EQ(valeur(j, "OriginalFilename"), "Zendaro.exe");
    EXPECT_EQ(valeur(j, "FileVersion"), "1.7.4+13");
    EXPECT_EQ(valeur(j, "ProductVersion"), "1.7.4+13");
    EXPECT_FALSE(valeur(j, "LegalCopyright").empty());
    // The fixed fields hold four numbers, so the build after the plus sign becomes the fourth.
    EXPECT_EQ(valeur(j, "FixedFileVersion"), "1.7.4.13");
    EXPECT_EQ(valeur(j, "FixedProductVersion"), "1.7.4.13");
    EXPECT_EQ(valeur(j, "Translation"), "0409,04e4");
    // Same sizes, order and depth as the list in generer_icone.cpp; a change there must be
    // repeated here.
    EXPECT_EQ(valeur(j, "Icone101"), "16x32,24x32,32x32,48x32,64x32,128x32,256x32");
    const std::string manifeste = valeur(j, "Manifeste");
    for (const char *attendu : { "level=\"asInvoker\"", ">PerMonitorV2<", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" })
        EXPECT_NE(manifeste.find(attendu), std::string::npos) << attendu;
}

}
