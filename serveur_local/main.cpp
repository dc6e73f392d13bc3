// serveur_local [--port N] [--demo]: runs the local company server until it is killed.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "ServeurLocal.h"

namespace
{
volatile std::sig_atomic_t g_arret = 0;

void arreter(int)
{
    g_arret = 1;
}
}

int main(int argc, char **argv)
{
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            char *fin = nullptr;
            const long valeur = std::strtol(argv[++i], &fin, 10);
            if (!fin || *fin != '\0' || valeur < 0 || valeur > 65535) {
                std::cerr << "Port invalide : " << argv[i] << "\n";
                return 2;
            }
            port = static_cast<int>(valeur);
        } else if (argument == "--demo") {
            // The demo company is always seeded; the flag is accepted for the demo script.
        } else {
            std::cerr << "usage: serveur_local [--port N] [--demo]\n";
            return 2;
        }
    }
    std::signal(SIGINT, arreter);
    std::signal(SIGTERM, arreter);
    try {
        ServeurLocal serveur(port);
        using D = ServeurLocal::Demo;
        std::cout << serveur.origine() << "\n"
                  << "Entreprise : " << D::code << "\n"
                  << "Propriétaire : " << D::proprietaireIdentifiant << " / " << D::proprietaireMotDePasse << "\n"
                  << "Gérant : " << D::gerantIdentifiant << " / " << D::gerantMotDePasse << "\n"
                  << "Caissier : " << D::caissierIdentifiant << " / " << D::caissierMotDePasse << "\n"
                  << std::flush;
        while (!g_arret)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
