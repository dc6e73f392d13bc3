#pragma once

#include <QColor>

// The colours of the flags beside each language of the language chooser, the same under every theme.
namespace CouleurDrapeau
{
inline constexpr QColor franceBleu{ 0x00, 0x55, 0xA4 };
inline constexpr QColor franceRouge{ 0xEF, 0x41, 0x35 };
inline constexpr QColor royaumeUniBleu{ 0x01, 0x21, 0x69 };
inline constexpr QColor royaumeUniRouge{ 0xC8, 0x10, 0x2E };
inline constexpr QColor tanzanieBleu{ 0x00, 0xA3, 0xDD };
inline constexpr QColor tanzanieVert{ 0x1E, 0xB5, 0x3A };
inline constexpr QColor tanzanieJaune{ 0xFC, 0xD1, 0x16 };
}
