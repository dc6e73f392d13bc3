// Linux launcher: loads the application library beside it, opens its window titled "Zendaro" at (10, 10) with a
// size of 1366 x 820 scaled by the screen's DPI, and shows it once the application has its first screen; the engine
// lays that screen out before the window's first frame, which is so drawn finished.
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

struct Interface {
    decltype(&ZendaroCreateEngine) creerMoteur;
    decltype(&ZendaroCreateViewController) creerVue;
    decltype(&ZendaroDestroyViewController) detruireVue;
    decltype(&ZendaroEngineOfController) moteurDeVue;
    decltype(&ZendaroOnNextFrame) surTrame;
    decltype(&ZendaroRequestFrame) demanderTrame;
    decltype(&ZendaroMonitorDpi) dpi;
    decltype(&ZendaroShowView) montrer;
    decltype(&ZendaroRunLoop) boucle;
};

struct Fenetre {
    const Interface *interface;
    ZendaroViewController *vue;
    int x;
    int y;
};

void montrerApresTrame(void *donnee)
{
    auto *fenetre = static_cast<Fenetre *>(donnee);
    fenetre->interface->montrer(fenetre->vue, fenetre->x, fenetre->y, "Zendaro");
}

}

int main(int argc, char **argv)
{
    const std::string dossier = dossierDuProgramme(argv[0]);
    // Lazy: the application's own references bind on first call instead of all before the window (Qt's libraries
    // bind theirs at load whatever is asked); the engine's entry points are checked one by one below.
    void *bibliotheque = dlopen((dossier + "/" ZENDARO_APP_LIB).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!bibliotheque)
        bibliotheque = dlopen(ZENDARO_APP_LIB, RTLD_LAZY | RTLD_LOCAL);
    if (!bibliotheque) {
        std::fprintf(stderr, "Cannot load the application library: %s\n", dlerror());
        return 1;
    }
    Interface api{ symbole<decltype(&ZendaroCreateEngine)>(bibliotheque, "ZendaroCreateEngine"),
        symbole<decltype(&ZendaroCreateViewController)>(bibliotheque, "ZendaroCreateViewController"),
        symbole<decltype(&ZendaroDestroyViewController)>(bibliotheque, "ZendaroDestroyViewController"),
        symbole<decltype(&ZendaroEngineOfController)>(bibliotheque, "ZendaroEngineOfController"),
        symbole<decltype(&ZendaroOnNextFrame)>(bibliotheque, "ZendaroOnNextFrame"),
        symbole<decltype(&ZendaroRequestFrame)>(bibliotheque, "ZendaroRequestFrame"),
        symbole<decltype(&ZendaroMonitorDpi)>(bibliotheque, "ZendaroMonitorDpi"),
        symbole<decltype(&ZendaroShowView)>(bibliotheque, "ZendaroShowView"),
        symbole<decltype(&ZendaroRunLoop)>(bibliotheque, "ZendaroRunLoop") };
    if (!api.creerMoteur || !api.creerVue || !api.detruireVue || !api.moteurDeVue || !api.surTrame || !api.demanderTrame
        || !api.dpi || !api.montrer || !api.boucle) {
        std::fprintf(stderr, "The application library lacks the engine interface.\n");
        return 1;
    }

    // The arguments after the program path go to the engine; the application's entry point takes none.
    std::vector<const char *> arguments(argv + 1, argv + argc);
    ZendaroEngineProject projet{};
    const std::string donnees = dossier + "/data";
    projet.assetsPath = donnees.c_str();
    projet.icuDataPath = "";
    projet.aotLibraryPath = ZENDARO_APP_LIB;
    projet.entryPoint = "";
    projet.entryPointArguments = arguments.data();
    projet.entryPointArgumentCount = int(arguments.size());

    ZendaroEngine *moteur = api.creerMoteur(&projet);
    if (!moteur) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return 1;
    }
    // Device pixels, truncated, as a Windows host computes them.
    const double echelle = api.dpi(0) / 96.0;
    ZendaroViewController *vue = api.creerVue(int(1366 * echelle), int(820 * echelle), moteur);
    if (!vue) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return 1;
    }
    Fenetre fenetre{ &api, vue, int(10 * echelle), int(10 * echelle) };
    api.surTrame(vue, montrerApresTrame, &fenetre);
    api.demanderTrame(vue);
    const int code = api.boucle(api.moteurDeVue(vue));
    api.detruireVue(vue);
    return code == 0 ? 0 : 1;
}
