// Linux launcher: loads the application library beside it and shows its view after the first frame.
#include <cstdio>
#include <string>
#include <vector>

#include "zendaro_moteur.h"

#include <dlfcn.h>

namespace
{

template <typename F> F symbole(void *bibliotheque, const char *nom)
{
    return reinterpret_cast<F>(dlsym(bibliotheque, nom));
}

std::string dossierDuProgramme(const char *argv0)
{
    std::string chemin(argv0);
    auto barre = chemin.rfind('/');
    return barre == std::string::npos ? std::string(".") : chemin.substr(0, barre);
}

}

int main(int argc, char **argv)
{
    const std::string dossier = dossierDuProgramme(argv[0]);
    void *bibliotheque = dlopen((dossier + "/" ZENDARO_APP_LIB).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bibliotheque)
        bibliotheque = dlopen(ZENDARO_APP_LIB, RTLD_NOW | RTLD_LOCAL);
    if (!bibliotheque) {
        std::fprintf(stderr, "Cannot load the application library: %s\n", dlerror());
        return 1;
    }
    auto creerMoteur = symbole<decltype(&ZendaroCreateEngine)>(bibliotheque, "ZendaroCreateEngine");
    auto creerVue = symbole<decltype(&ZendaroCreateViewController)>(bibliotheque, "ZendaroCreateViewController");
    auto detruireVue = symbole<decltype(&ZendaroDestroyViewController)>(bibliotheque, "ZendaroDestroyViewController");
    auto moteurDeVue = symbole<decltype(&ZendaroEngineOfController)>(bibliotheque, "ZendaroEngineOfController");
    auto montrer = symbole<decltype(&ZendaroShowView)>(bibliotheque, "ZendaroShowView");
    auto boucle = symbole<decltype(&ZendaroRunLoop)>(bibliotheque, "ZendaroRunLoop");
    if (!creerMoteur || !creerVue || !detruireVue || !moteurDeVue || !boucle || !montrer) {
        std::fprintf(stderr, "The application library lacks the engine interface.\n");
        return 1;
    }

    std::vector<const char *> arguments(argv + 1, argv + argc);
    ZendaroEngineProject projet{};
    projet.assetsPath = "data";
    projet.icuDataPath = "";
    projet.aotLibraryPath = ZENDARO_APP_LIB;
    projet.entryPoint = "";
    projet.entryPointArguments = arguments.data();
    projet.entryPointArgumentCount = int(arguments.size());

    ZendaroViewController *vue = creerVue(1366, 820, creerMoteur(&projet));
    if (!vue) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return 1;
    }
    montrer(vue, 10, 10, "Zendaro");
    const int code = boucle(moteurDeVue(vue));
    detruireVue(vue);
    return code == 0 ? 0 : 1;
}
