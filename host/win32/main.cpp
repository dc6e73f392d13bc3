// The Windows host program: the main window with the engine's view, the native plugins and the message loop.
#include <cstdio>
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
    int code = 1;
    {
        hote::ApiFenetresWin32 api(GetModuleHandleW(nullptr));
        hote::SystemeHoteWin32 systeme;
        hote::MoteurHoteWin32 moteur;
        hote::SourcePluginsWin32 plugins(systeme.dossierProgramme());
        code = hote::ExecuterHote(systeme, api, moteur, plugins, std::cerr);
    }
    // Everything is closed by now: the window, the engine and its database. Ending the process here skips the
    // libraries' detach step, where a thread that the exit has killed can still hold a lock of the C++ runtime:
    // the runtime's own detach then waits on it forever and the program never ends (seen under load).
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(code));
    return code;
}
