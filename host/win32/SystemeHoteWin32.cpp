/*
 * Wraps the process-level services the host needs at start and end: console, standard streams,
 * COM, arguments, program folder and message loop. The calls share no state in the object but
 * change the process or the calling thread, so order matters: a console must be attached or
 * created before the streams are reopened on it, and COM is ended on the thread that started it.
 */
#include "SystemeHoteWin32.h"

#include <cstdio>
#include <iostream>

#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

namespace hote
{

bool SystemeHoteWin32::attacherConsoleParente()
{
    return AttachConsole(ATTACH_PARENT_PROCESS) != 0;
}

bool SystemeHoteWin32::debogueurPresent()
{
    return IsDebuggerPresent() != 0;
}

bool SystemeHoteWin32::creerConsole()
{
    // Fails if the process already has a console.
    return AllocConsole() != 0;
}

bool SystemeHoteWin32::rouvrirSortieSurConsole()
{
    FILE *flux = nullptr;
    return freopen_s(&flux, "CONOUT$", "w", stdout) == 0;
}

bool SystemeHoteWin32::rouvrirErreurSurConsole()
{
    FILE *flux = nullptr;
    return freopen_s(&flux, "CONOUT$", "w", stderr) == 0;
}

void SystemeHoteWin32::dupliquerSortieSur(int descripteur)
{
    _dup2(_fileno(stdout), descripteur);
}

void SystemeHoteWin32::synchroniserFlux()
{
    std::ios::sync_with_stdio();
}

void SystemeHoteWin32::initialiserCom()
{
    // Makes the calling thread a single-threaded apartment, which needs its messages pumped.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void SystemeHoteWin32::terminerCom()
{
    CoUninitialize();
}

std::optional<std::vector<std::u16string>> SystemeHoteWin32::ligneDeCommande()
{
    int nombre = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &nombre);
    if (!arguments)
        return std::nullopt;
    std::vector<std::u16string> resultat;
    resultat.reserve(static_cast<std::size_t>(nombre));
    for (int i = 0; i < nombre; ++i) {
        const std::wstring_view argument(arguments[i]);
        resultat.emplace_back(argument.begin(), argument.end());
    }
    // The array and its strings are one block, so this single call frees both, once the copies are
    // made.
    LocalFree(arguments);
    return resultat;
}

std::u16string SystemeHoteWin32::dossierProgramme()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD longueur = GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (longueur == 0)
            return {};
        // On truncation the length equals the buffer size, so only a smaller value is a whole
        // path. The buffer otherwise doubles, from 260 to 520 and on.
        if (longueur < chemin.size()) {
            chemin.resize(longueur);
            break;
        }
        // Truncated: a longer path than MAX_PATH.
        chemin.resize(chemin.size() * 2);
    }
    // Drops the file name and the separator: C:\app\hote.exe gives C:\app.
    const auto separateur = chemin.find_last_of(L"\\/");
    if (separateur == std::wstring::npos)
        return {};
    return std::u16string(chemin.begin(), chemin.begin() + static_cast<std::ptrdiff_t>(separateur));
}

int SystemeHoteWin32::boucleMessages()
{
    MSG message{};
    BOOL lu = FALSE;
    // GetMessageW gives -1 on an error: stop then too instead of spinning on it.
    while ((lu = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Zero means WM_QUIT, whose wParam is the code given to PostQuitMessage; an error gives 1.
    return lu == 0 ? static_cast<int>(message.wParam) : 1;
}

}
