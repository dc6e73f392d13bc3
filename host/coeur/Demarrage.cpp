/*
 * Runs the process from start to exit code: console, COM, an engine project made from the data
 * folder beside the program, the main window, then the message loop. The window must be open
 * before the loop starts, because its closing posts the quit message that ends the loop.
 */
#include "Demarrage.h"

#include <memory>

#include "EngineHostWindow.h"
#include "EngineProject.h"
#include "MoteurHote.h"
#include "SystemeHote.h"
#include "Utf8.h"

namespace hote
{

void AttachDebugConsole(SystemeHote &systeme, MoteurHote &moteur)
{
    if (!systeme.creerConsole())
        return;
    if (!systeme.rouvrirSortieSurConsole())
        systeme.dupliquerSortieSur(1);
    if (!systeme.rouvrirErreurSurConsole())
        systeme.dupliquerSortieSur(2);
    systeme.synchroniserFlux();
    moteur.resyncEngineOutput();
}

std::vector<std::string> CommandLineArgumentsUtf8(SystemeHote &systeme)
{
    const auto arguments = systeme.ligneDeCommande();
    if (!arguments)
        return {};
    std::vector<std::string> resultat;
    // Index 0 is the program path. An argument that cannot be converted stays in the list as an
    // empty text, so the ones after it keep their positions.
    for (std::size_t i = 1; i < arguments->size(); ++i)
        resultat.push_back(WideToUtf8((*arguments)[i]));
    return resultat;
}

int ExecuterHote(
    SystemeHote &systeme, ApiFenetres &api, MoteurHote &moteur, SourcePlugins &plugins, std::ostream &erreur)
{
    // A parent console is enough when there is one; a new one is made just for a run under a
    // debugger.
    if (!systeme.attacherConsoleParente() && systeme.debogueurPresent())
        AttachDebugConsole(systeme, moteur);
    systeme.initialiserCom();

    const std::u16string dossier = systeme.dossierProgramme();
    // With an empty program folder the path is relative, so it depends on the current directory.
    EngineProject projet = EngineProject::depuisDossier(dossier.empty() ? u"data" : dossier + u"\\data");
    projet.entryPointArguments = CommandLineArgumentsUtf8(systeme);

    auto fenetre = std::make_unique<EngineHostWindow>(api, moteur, plugins, erreur, std::move(projet));
    if (!fenetre->Open(TitreFenetrePrincipale, OrigineFenetrePrincipale, TailleFenetrePrincipale))
        return 1;
    fenetre->SetQuitWhenClosed(true);

    // Closing the window quits with 0; the application quits with another code when its start failed.
    const int code = systeme.boucleMessages();

    systeme.terminerCom();
    fenetre.reset();
    return code;
}

}
