#pragma once

#include <QFont>

#include "ui/theme/ThemeEntreprise.h"

// The style values every screen and widget of the kit uses: one scale of spacing, radii and type sizes, and the
// colours of the theme the root view applies. UI thread only.

// Spacing steps, in pixels.
namespace Espace
{
inline constexpr int xs = 4;
inline constexpr int s = 8;
inline constexpr int m = 12;
inline constexpr int l = 16;
inline constexpr int xl = 24;
inline constexpr int xxl = 32;
}

// Corner radii, in pixels.
namespace Rayon
{
inline constexpr int petit = 8;
inline constexpr int champ = 14;
inline constexpr int carte = 16;
inline constexpr int bouton = 16;
inline constexpr int feuille = 24;
}

// Heights of the controls, in pixels.
namespace Hauteur
{
inline constexpr int champ = 52;
inline constexpr int bouton = 52;
inline constexpr int boutonTexte = 40;
inline constexpr int ligne = 64;
inline constexpr int puce = 32;
inline constexpr int pastille = 24;
}

// Room a scrolling list leaves at its end so that a floating button never covers its last row.
inline constexpr int margeBoutonFlottant = Hauteur::bouton + 2 * Espace::l;

// Type sizes, relative to the application font.
enum class Typo { Legende, Corps, Libelle, Titre, GrandTitre, Montant };

// `base` at the size of `typo`, with `poids`.
QFont police(const QFont &base, Typo typo, QFont::Weight poids = QFont::Normal);

// The theme currently applied (the default light theme until the root view applies one). Widgets of the kit read
// their colours here when they paint or restyle; the root view sets it before it changes the application palette,
// so a palette change event is the moment to restyle.
const ThemeEntreprise &themeCourant();
void definirThemeCourant(const ThemeEntreprise &theme);
// Makes `theme` current and gives the application its palette and style sheet.
void appliquerTheme(const ThemeEntreprise &theme);

// The theme's colour `couleur` as a style-sheet colour, with `opacite` (0 to 1).
QString css(const QColor &couleur, double opacite = 1.0);
