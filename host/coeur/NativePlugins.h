#pragma once

#include <array>
#include <string_view>

#include "zendaro_moteur.h"

namespace hote
{

class MoteurHote;

using FonctionEnregistrementPlugin = void (*)(ZendaroRegistrar *registrar);

// The native plugins, in the order they are registered.
inline constexpr std::array<std::string_view, 7> NomsPluginsNatifs{
    "ConnectivityPlugin",
    "FileDialogPlugin",
    "SecureStoragePlugin",
    "PrintPlugin",
    "SharePlugin",
    "SqliteLibraryPlugin",
    "UrlOpenerPlugin",
};

// Finds the registration function a plugin library publishes.
class SourcePlugins
{
public:
    virtual ~SourcePlugins() = default;
    // Null when the plugin's library or its function is not there.
    virtual FonctionEnregistrementPlugin fonctionEnregistrement(std::string_view nomPlugin) = 0;
};

// Hands each plugin, in order, the engine's registrar for its name. A plugin with no registrar or no
// registration function is skipped: the others still register.
void RegisterNativePlugins(MoteurHote &moteur, ZendaroEngine *engine, SourcePlugins &plugins);

}
