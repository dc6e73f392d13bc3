#pragma once

#include <string_view>

#include "Geometrie.h"

namespace hote
{

class ApiFenetres;

inline constexpr std::u16string_view CleThemes = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr std::u16string_view ValeurThemeClair = u"AppsUseLightTheme";

// Dark title bar when the system's apps theme is dark; when the value cannot be read as a 32-bit number the bar
// keeps its look.
void ApplyTitleBarTheme(ApiFenetres &api, Fenetre fenetre);

}
