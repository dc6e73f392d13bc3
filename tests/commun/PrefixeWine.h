#pragma once
// What the programs that run Windows builds under Wine share: one private Wine prefix in a temporary folder for a
// whole test program, commands started under `timeout` with their output in that folder's log, Windows paths of
// Unix files, and the "key=value" journals the Windows programs write.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wine
{

namespace fs = std::filesystem;
using Variables = std::vector<std::pair<std::string, std::string>>;
using Journal = std::vector<std::pair<std::string, std::string>>;

// The prefix's folder, set once the prefix is made.
inline fs::path &dossier()
{
    static fs::path chemin;
    return chemin;
}

// Where every command's output goes.
inline fs::path journalWine()
{
    return dossier() / "wine.log";
}

// Starts a command with extra environment variables, killed after delai seconds (then after 5 more, hard).
inline pid_t demarrer(const std::vector<std::string> &commande, const Variables &variables, int delai)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The sanitizer settings are the test program's own. Passed on to Wine, a Windows program no longer ends
    // after its window has closed (seen with the test preset's settings, cause not found).
    for (const char *nom : { "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS" })
        unsetenv(nom);
    for (const auto &[nom, valeur] : variables)
        setenv(nom.c_str(), valeur.c_str(), 1);
    const int sortie = open(journalWine().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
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

constexpr int enCours = -2;

// The exit code; enCours when not blocking and the command still runs; 124 when the time-out ended it; -1 when
// it could not be waited for or ended on a signal.
inline int attendreFin(pid_t pid, bool bloquer = true)
{
    int etat = 0;
    const pid_t fini = waitpid(pid, &etat, bloquer ? 0 : WNOHANG);
    if (fini == 0)
        return enCours;
    if (fini != pid)
        return -1;
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

inline int lancer(const std::vector<std::string> &commande, const Variables &variables = {}, int delai = 60)
{
    const pid_t pid = demarrer(commande, variables, delai);
    return pid < 0 ? -1 : attendreFin(pid);
}

// The same file seen from Wine, through its Z: drive.
inline std::string cheminWindows(const fs::path &chemin)
{
    std::string resultat = "Z:" + chemin.string();
    for (char &c : resultat)
        if (c == '/')
            c = '\\';
    return resultat;
}

inline std::string texteFichier(const fs::path &fichier)
{
    std::ifstream entree(fichier);
    return { std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>() };
}

inline Journal lire(const fs::path &fichier)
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

inline std::vector<std::string> valeurs(const Journal &journal, const std::string &cle)
{
    std::vector<std::string> resultat;
    for (const auto &[nom, valeur] : journal)
        if (nom == cle)
            resultat.push_back(valeur);
    return resultat;
}

// The key's only value, or "<n values>" when it has none or several.
inline std::string valeur(const Journal &journal, const std::string &cle)
{
    const auto toutes = valeurs(journal, cle);
    return toutes.size() == 1 ? toutes[0] : "<" + std::to_string(toutes.size()) + " values>";
}

// A fresh prefix for the whole program, made before its first test and removed after its last. `preparer` lays out
// the program's files and its environment in the new folder, before Wine starts.
class Prefixe final : public ::testing::Environment
{
public:
    Prefixe(std::string nom, std::function<void()> preparer)
        : m_nom(std::move(nom))
        , m_preparer(std::move(preparer))
    {
    }

    void SetUp() override
    {
        std::string modele = (fs::temp_directory_path() / (m_nom + "_XXXXXX")).string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier() = modele;
        m_preparer();
        setenv("WINEPREFIX", (dossier() / "prefixe").c_str(), 1);
        // No Mono or Gecko download, no debug chatter; arguments reach Wine as UTF-8.
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        ASSERT_EQ(lancer({ ZENDARO_WINE64, "wineboot", "--init" }, {}, 180), 0) << texteFichier(journalWine());
        ASSERT_EQ(lancer({ ZENDARO_WINESERVER, "-w" }, {}, 120), 0);
    }

    void TearDown() override
    {
        lancer({ ZENDARO_WINESERVER, "-k" }, {}, 30);
        std::error_code ignoree;
        fs::remove_all(dossier(), ignoree);
    }

private:
    std::string m_nom;
    std::function<void()> m_preparer;
};

}
