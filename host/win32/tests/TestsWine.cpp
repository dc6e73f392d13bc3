// Zendaro.exe under Wine with the stand-in engine library: window, first frame, arguments, exit codes and
// version block. One private Wine prefix in a temporary folder for the whole suite.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

using Variables = std::vector<std::pair<std::string, std::string>>;
using Journal = std::vector<std::pair<std::string, std::string>>;

fs::path s_dossier;

fs::path programme()
{
    return s_dossier / "programme";
}

// Runs a command with extra environment variables, output to the suite's log, killed after delai seconds.
int lancer(const std::vector<std::string> &commande, const Variables &variables = {}, int delai = 60)
{
    const std::string journal = (s_dossier / "wine.log").string();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const auto &[nom, valeur] : variables)
            setenv(nom.c_str(), valeur.c_str(), 1);
        const int sortie = open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (sortie >= 0) {
            dup2(sortie, 1);
            dup2(sortie, 2);
        }
        std::vector<std::string> complete{ "timeout", "-k", "5", std::to_string(delai) };
        complete.insert(complete.end(), commande.begin(), commande.end());
        std::vector<char *> argv;
        for (auto &argument : complete)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp("timeout", argv.data());
        _exit(127);
    }
    int etat = 0;
    if (waitpid(pid, &etat, 0) != pid)
        return -1;
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

std::string cheminWindows(const fs::path &chemin)
{
    std::string resultat = "Z:" + chemin.string();
    for (char &c : resultat)
        if (c == '/')
            c = '\\';
    return resultat;
}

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

Journal lire(const fs::path &fichier)
{
    Journal resultat;
    std::ifstream entree(fichier);
    std::string ligne;
    while (std::getline(entree, ligne)) {
        const auto egal = ligne.find('=');
        if (egal != std::string::npos)
            resultat.emplace_back(ligne.substr(0, egal), ligne.substr(egal + 1));
    }
    return resultat;
}

std::vector<std::string> valeurs(const Journal &journal, const std::string &cle)
{
    std::vector<std::string> resultat;
    for (const auto &[nom, valeur] : journal)
        if (nom == cle)
            resultat.push_back(valeur);
    return resultat;
}

std::string valeur(const Journal &journal, const std::string &cle)
{
    const auto toutes = valeurs(journal, cle);
    return toutes.size() == 1 ? toutes[0] : "<" + std::to_string(toutes.size()) + " values>";
}

class PrefixeWine final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string modele = (fs::temp_directory_path() / "zendaro_wine_XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        s_dossier = modele;
        fs::create_directories(programme());
        for (const char *fichier : { "Zendaro.exe", "app.dll", "lire_version.exe" })
            fs::copy_file(fs::path(ZENDARO_WINDOWS_BIN) / fichier, programme() / fichier);
        setenv("WINEPREFIX", (s_dossier / "prefixe").c_str(), 1);
        // No Mono or Gecko download, no debug chatter; arguments reach Wine as UTF-8.
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        ASSERT_EQ(lancer({ ZENDARO_WINE64, "wineboot", "--init" }, {}, 180), 0);
        ASSERT_EQ(lancer({ ZENDARO_WINESERVER, "-w" }, {}, 120), 0);
    }

    void TearDown() override
    {
        lancer({ ZENDARO_WINESERVER, "-k" }, {}, 30);
        std::error_code ignoree;
        fs::remove_all(s_dossier, ignoree);
    }
};

const auto *s_prefixe = ::testing::AddGlobalTestEnvironment(new PrefixeWine);

class HoteWindows : public ::testing::Test
{
protected:
    int executer(const std::vector<std::string> &arguments, Variables variables)
    {
        static int numero = 0;
        m_journal = s_dossier / ("journal" + std::to_string(++numero) + ".txt");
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
    const std::vector<std::string> arguments{ "simple", "accentu\xc3\xa9", "\xf0\x9f\x98\x80", "deux mots" };
    ASSERT_EQ(executer(arguments, { { "ZENDARO_FACTICE_FERMER", "1" } }), 0);
    const Journal j = journal();

    EXPECT_EQ(valeur(j, "titre"), "Zendaro");
    EXPECT_EQ(valeur(j, "visible_avant_trame"), "0");
    EXPECT_EQ(valeur(j, "visible_apres_trame"), "1");
    EXPECT_EQ(valeur(j, "contenu_enfant"), "1");
    EXPECT_EQ(valeur(j, "contenu_couvre_client"), "1");
    EXPECT_EQ(valeur(j, "contenu_a_focus"), "1");
    const double echelle = std::stoi(valeur(j, "dpi")) / 96.0;
    EXPECT_EQ(valeur(j, "fenetre"),
        std::to_string(int(10 * echelle)) + "," + std::to_string(int(10 * echelle)) + ","
            + std::to_string(int(1366 * echelle)) + "," + std::to_string(int(820 * echelle)));

    EXPECT_EQ(valeur(j, "contenu_apres_redimension"), valeur(j, "client_apres_redimension"));
    EXPECT_NE(valeur(j, "client_apres_redimension").rfind("0,0,", 0), std::string::npos);
    EXPECT_NE(valeur(j, "client_apres_redimension"), "0,0,0,0");

    EXPECT_EQ(valeur(j, "arguments"), "4");
    std::vector<std::string> attendus;
    for (const auto &argument : arguments)
        attendus.push_back(hexa(argument));
    EXPECT_EQ(valeurs(j, "argument"), attendus);

    const std::string donnees = cheminWindows(programme()) + "\\data";
    EXPECT_EQ(valeur(j, "assets"), donnees + "\\ressources_moteur");
    EXPECT_EQ(valeur(j, "icu"), donnees + "\\icudtl.dat");
    EXPECT_EQ(valeur(j, "aot"), donnees + "\\app.so");
    EXPECT_EQ(valeur(j, "entree"), "");
    EXPECT_EQ(valeur(j, "options"), "0,0");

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

TEST_F(HoteWindows, VueRefuseeDonneLeCode1SansMontrerLaFenetre)
{
    ASSERT_EQ(executer({ "x" }, { { "ZENDARO_FACTICE_REFUS", "1" } }), 1);
    const Journal j = journal();
    EXPECT_EQ(valeur(j, "vue_refusee"), "1");
    EXPECT_TRUE(valeurs(j, "titre").empty());
    EXPECT_TRUE(valeurs(j, "visible_apres_trame").empty());
    EXPECT_TRUE(valeurs(j, "plugin").empty());
}

TEST_F(HoteWindows, BlocDeVersionIconeEtManifesteDuProgramme)
{
    const fs::path sortie = s_dossier / "version.txt";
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
    EXPECT_EQ(valeur(j, "FixedFileVersion"), "1.7.4.13");
    EXPECT_EQ(valeur(j, "FixedProductVersion"), "1.7.4.13");
    EXPECT_EQ(valeur(j, "Translation"), "0409,04e4");
    EXPECT_EQ(valeur(j, "Icone101"), "16x32,24x32,32x32,48x32,64x32,128x32,256x32");
    const std::string manifeste = valeur(j, "Manifeste");
    for (const char *attendu : { "level=\"asInvoker\"", ">PerMonitorV2<", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" })
        EXPECT_NE(manifeste.find(attendu), std::string::npos) << attendu;
}

}
