#pragma once

#include <QColor>

// The mark of purchases and suppliers: a dark amber truck on a light amber square, the same under every company
// theme.
namespace CouleurAchat
{
inline constexpr QColor fond{ 0xFE, 0xF3, 0xC7 };
inline constexpr QColor icone{ 0x92, 0x40, 0x0E };
}
