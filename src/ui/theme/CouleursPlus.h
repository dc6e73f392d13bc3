#pragma once

#include <QColor>

// The fixed colours of the "Plus" page: each entry's icon square, and the badges of its entries. The same under
// every company theme, so an entry is found by its colour whichever company is open.
namespace CouleurPlus
{
inline constexpr QColor ventes{ 0x16, 0xA3, 0x4A };
inline constexpr QColor achats{ 0x0E, 0xA5, 0xE9 };
inline constexpr QColor stock{ 0xF5, 0x9E, 0x0B };
inline constexpr QColor categories{ 0x8B, 0x5C, 0xF6 };
inline constexpr QColor clients{ 0x25, 0x63, 0xEB };
inline constexpr QColor mouvements{ 0x08, 0x91, 0xB2 };
inline constexpr QColor statistiques{ 0xDB, 0x27, 0x77 };
inline constexpr QColor tableauProprietaire{ 0x7C, 0x3A, 0xED };
inline constexpr QColor synchronisation{ 0x0D, 0x94, 0x88 };
inline constexpr QColor taux{ 0xCA, 0x8A, 0x04 };
inline constexpr QColor utilisateurs{ 0x4F, 0x46, 0xE5 };
inline constexpr QColor monEntreprise{ 0xEA, 0x58, 0x0C };
inline constexpr QColor profil{ 0x64, 0x74, 0x8B };
// Something waits (operations to send, stock alerts), or all is settled.
inline constexpr QColor attente{ 0xEA, 0x58, 0x0C };
inline constexpr QColor aJour{ 0x16, 0xA3, 0x4A };
// The initials when the company has no colour.
inline constexpr QColor initiales{ 0x25, 0x63, 0xEB };
}
