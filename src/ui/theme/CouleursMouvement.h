#pragma once

#include <QColor>

// The fixed colours of stock movements: entries green, exits red, their totals on light tints, and the two export
// formats. The same under every company theme, like the status colours.
namespace CouleurMouvement
{
inline constexpr QColor entree{ 0x16, 0xA3, 0x4A };
inline constexpr QColor sortie{ 0xDC, 0x26, 0x26 };
inline constexpr QColor fondEntrees{ 0xDC, 0xFC, 0xE7 };
inline constexpr QColor texteEntrees{ 0x14, 0x53, 0x2D };
inline constexpr QColor fondSorties{ 0xFF, 0xED, 0xD5 };
inline constexpr QColor texteSorties{ 0x7C, 0x2D, 0x12 };
inline constexpr QColor pdf{ 0xB9, 0x1C, 0x1C };
inline constexpr QColor tableur{ 0x15, 0x80, 0x3D };
// The amber of a stock discrepancy.
inline constexpr QColor ecart{ 0xF5, 0x9E, 0x0B };
}
