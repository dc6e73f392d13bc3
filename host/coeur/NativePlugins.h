#pragma once

#include <array>
#include <string_view>

#include "SourcePlugins.h"
#include "zendaro_moteur.h"

namespace hote
{

class MoteurHote;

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

// Hands each plugin, in order, the engine's registrar for its name. A plugin with no registrar or no
// registration function is skipped: the others still register.
void RegisterNativePlugins(MoteurHote &moteur, ZendaroEngine *engine, SourcePlugins &plugins);

}
