#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Geometrie.h"

namespace hote
{

class ApiFenetres;
class MoteurHote;
class SourcePlugins;
class SystemeHote;

inline constexpr std::u16string_view TitreFenetrePrincipale = u"Zendaro";
inline constexpr Point OrigineFenetrePrincipale{ 10, 10 };
inline constexpr Taille TailleFenetrePrincipale{ 1366, 820 };

// A console for diagnostics; the engine's own output follows it.
void AttachDebugConsole(SystemeHote &systeme, MoteurHote &moteur);

// The arguments after the program path, each in UTF-8 (empty when it is not valid UTF-16).
[[nodiscard]] std::vector<std::string> CommandLineArgumentsUtf8(SystemeHote &systeme);

// The host's whole run: window, engine, plugins, message loop. Returns the process exit code:
// 0 after the loop ends, 1 when the window or the engine's view cannot be made.
int ExecuterHote(
    SystemeHote &systeme, ApiFenetres &api, MoteurHote &moteur, SourcePlugins &plugins, std::ostream &erreur);

}
