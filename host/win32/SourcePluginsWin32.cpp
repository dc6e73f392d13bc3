/*
 * Finds a plugin's registration function by loading its library from the program folder: with the
 * folder C:\app, "son" gives C:\app\son.dll and the function sonRegister. An unknown folder,
 * library or function gives null.
 */
#include "SourcePluginsWin32.h"

#include <utility>

#include <windows.h>

namespace hote
{

SourcePluginsWin32::SourcePluginsWin32(std::u16string dossierProgramme)
    : m_dossier(std::move(dossierProgramme))
{
}

FonctionEnregistrementPlugin SourcePluginsWin32::fonctionEnregistrement(std::string_view nomPlugin)
{
    if (m_dossier.empty())
        return nullptr;
    std::wstring chemin(m_dossier.begin(), m_dossier.end());
    chemin += L'\\';
    // Widens byte by byte, so names must be ASCII.
    chemin.append(nomPlugin.begin(), nomPlugin.end());
    chemin += L".dll";
    // The plugin's own dependencies are searched for from its folder too.
    HMODULE bibliotheque = LoadLibraryExW(chemin.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!bibliotheque)
        return nullptr;
    const std::string nomFonction = std::string(nomPlugin) + "Register";
    auto fonction = reinterpret_cast<FonctionEnregistrementPlugin>(
        reinterpret_cast<void (*)()>(GetProcAddress(bibliotheque, nomFonction.c_str())));
    if (!fonction)
        FreeLibrary(bibliotheque);
    return fonction;
}

}
