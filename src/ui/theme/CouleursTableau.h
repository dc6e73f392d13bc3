#pragma once

#include <QColor>

// The fixed colours of the dashboards and statistics: chart series, chips and changes read alike under every
// company theme.
namespace CouleurTableau
{
// The series after the company's first colour, in this order.
inline constexpr QColor ambre{ 0xF5, 0x9E, 0x0B };
inline constexpr QColor sarcelle{ 0x0D, 0x94, 0x88 };
inline constexpr QColor magenta{ 0xC0, 0x26, 0xD3 };
// The "others" section of a ring.
inline constexpr QColor autres{ 0x9C, 0xA3, 0xAF };
// When the company has no colour.
inline constexpr QColor bleu{ 0x25, 0x63, 0xEB };
inline constexpr QColor violet{ 0x7C, 0x3A, 0xED };
// After the company colours in the category palette.
inline constexpr QColor vert{ 0x16, 0xA3, 0x4A };
inline constexpr QColor ciel{ 0x0E, 0xA5, 0xE9 };
inline constexpr QColor rose{ 0xDB, 0x27, 0x77 };
inline constexpr QColor ardoise{ 0x64, 0x74, 0x8B };
// The home figures' cards.
inline constexpr QColor rupture{ 0xDC, 0x26, 0x26 };
inline constexpr QColor faible{ 0xEA, 0x58, 0x0C };
inline constexpr QColor envoi{ 0x16, 0xA3, 0x4A };
// The synchronisation chip: text on its band.
inline constexpr QColor chipAttenteTexte{ 0x7C, 0x2D, 0x12 };
inline constexpr QColor chipAttenteFond{ 0xFF, 0xED, 0xD5 };
inline constexpr QColor chipAJourTexte{ 0x14, 0x53, 0x2D };
inline constexpr QColor chipAJourFond{ 0xDC, 0xFC, 0xE7 };
// A change against the previous year.
inline constexpr QColor hausse{ 0x15, 0x80, 0x3D };
inline constexpr QColor baisse{ 0xB9, 0x1C, 0x1C };
}
