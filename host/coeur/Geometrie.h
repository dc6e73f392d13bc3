#pragma once

#include <cstdint>

namespace hote
{

// Handles of the native layer as plain integers, so the core needs no platform header.
using Fenetre = std::uintptr_t;
using Moniteur = std::uintptr_t;

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point &) const = default;
};

struct Taille {
    int largeur = 0;
    int hauteur = 0;

    bool operator==(const Taille &) const = default;
};

// Same layout as the system's rectangle (four 32-bit values), so a message's rectangle can be read in place.
struct Rectangle {
    std::int32_t gauche = 0;
    std::int32_t haut = 0;
    std::int32_t droite = 0;
    std::int32_t bas = 0;

    bool operator==(const Rectangle &) const = default;

    [[nodiscard]] int largeur() const
    {
        return droite - gauche;
    }
    [[nodiscard]] int hauteur() const
    {
        return bas - haut;
    }
};

// A monitor's DPI over the 96 DPI that positions and sizes are written in.
[[nodiscard]] double EchelleDpi(std::uint32_t dpi);
// value x scale, truncated towards zero as the system's window placement expects.
[[nodiscard]] int MettreAEchelle(int valeur, double echelle);

}
