#pragma once

#include <QColor>

// The fixed colours of stock and batch statuses: the same under every company theme, so a status reads alike on
// every screen that shows it.
namespace CouleurStatut
{
inline constexpr QColor vert{ 0x16, 0xA3, 0x4A };
inline constexpr QColor orange{ 0xEA, 0x58, 0x0C };
inline constexpr QColor ambre{ 0xD9, 0x77, 0x06 };
inline constexpr QColor rouge{ 0xDC, 0x26, 0x26 };
inline constexpr QColor bleu{ 0x25, 0x63, 0xEB };
inline constexpr QColor gris{ 0x6B, 0x72, 0x80 };
}
