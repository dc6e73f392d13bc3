// serveur_local [--port N] [--demo] [--etat FICHIER]: runs the local company server until it is killed.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "ServeurLocal.h"

namespace
{
// Reads the options, chooses the state file, starts the server and prints its address and demo
// accounts, after which the main thread only waits. SIGINT and SIGTERM raise this flag, which the
// waiting loop polls. The exit code is 0 after such a signal, 1 when an exception stops the run
// and 2 for bad arguments.
volatile std::sig_atomic_t g_arret = 0;

void arreter(int)
{
    // Nothing more is done here, as a signal handler may portably do little beyond setting such a
    // flag.
    g_arret = 1;
}

std::string variable(const char *nom)
{
    // getenv gives null for an unset variable, which must not reach std::string; unset and empty
    // therefore look the same to callers.
    const char *valeur = std::getenv(nom);
    return valeur ? valeur : "";
}

// Outside the clone, so that a new checkout or a clean build keeps the demo company; ZENDARO_ETAT_DEMO names
// another file.
std::filesystem::path fichierDemo()
{
    if (const auto choisi = variable("ZENDARO_ETAT_DEMO"); !choisi.empty())
        return choisi;
    std::filesystem::path donnees = variable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, otherwise the file would depend on the directory the
    // server is started from.
    if (donnees.empty() || donnees.is_relative()) {
        const auto maison = variable("HOME");
        if (maison.empty())
            throw std::runtime_error("Ni HOME ni XDG_DATA_HOME : donnez le fichier d'état avec --etat FICHIER.");
        donnees = std::filesystem::path(maison) / ".local" / "share";
    }
    return donnees / "zendaro-demo" / "serveur-local.json";
}
}

int main(int argc, char **argv)
{
    ServeurLocal::Options options;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            char *fin = nullptr;
            const long valeur = std::strtol(argv[++i], &fin, 10);
            // The end pointer catches trailing text such as "80a"; a number too large for long is
            // clamped by strtol and fails the range test.
            if (!fin || *fin != '\0' || valeur < 0 || valeur > 65535) {
                std::cerr << "Port invalide : " << argv[i] << "\n";
                return 2;
            }
            options.port = static_cast<int>(valeur);
        } else if (argument == "--demo") {
            demo = true;
        } else if (argument == "--etat" && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.fichierEtat = argv[++i];
        } else {
            std::cerr << "usage: serveur_local [--port N] [--demo] [--etat FICHIER]\n";
            return 2;
        }
    }
    // Installed before the server is built, so a signal during startup is remembered and ends the
    // loop at its first test.
    std::signal(SIGINT, arreter);
    std::signal(SIGTERM, arreter);
    try {
        // A file given with --etat wins over --demo. With neither, the path stays empty and the
        // state is shown as "en mémoire".
        if (demo && options.fichierEtat.empty())
            options.fichierEtat = fichierDemo();
        ServeurLocal serveur(options);
        using D = ServeurLocal::Demo;
        std::cout << serveur.origine() << "\n"
                  << "Entreprise : " << D::code << "\n"
                  << "Propriétaire : " << D::proprietaireIdentifiant << " / " << D::proprietaireMotDePasse << "\n"
                  << "Gérant : " << D::gerantIdentifiant << " / " << D::gerantMotDePasse << "\n"
                  << "Caissier : " << D::caissierIdentifiant << " / " << D::caissierMotDePasse << "\n"
                  << "État : "
                  << (options.fichierEtat.empty() ? std::string("en mémoire") : options.fichierEtat.string()) << "\n"
                  << std::flush;
        while (!g_arret)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
