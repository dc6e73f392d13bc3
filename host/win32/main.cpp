// The Windows host program: the main window with the engine's view, the native plugins and the message loop.
#include <iostream>

#include "ApiFenetresWin32.h"
#include "Demarrage.h"
#include "MoteurHoteWin32.h"
#include "SourcePluginsWin32.h"
#include "SystemeHoteWin32.h"

#include <windows.h>

// The parameters are not used: the command line is read again from the system and the window shows normally.
int APIENTRY wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    hote::ApiFenetresWin32 api(GetModuleHandleW(nullptr));
    hote::SystemeHoteWin32 systeme;
    hote::MoteurHoteWin32 moteur;
    hote::SourcePluginsWin32 plugins(systeme.dossierProgramme());
    return hote::ExecuterHote(systeme, api, moteur, plugins, std::cerr);
}
