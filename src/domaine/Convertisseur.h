#pragma once

#include <QString>
#include <cstdint>

class Taux;

class Convertisseur
{
public:
    Convertisseur() = delete;

    // Converts an amount in minor units of `source` into minor units of `cible` with `taux`, exactly, rounding half
    // away from zero (a quotient by the rate is first rounded to 10 places); the result is clamped to the int64
    // range. Same currency: the amount unchanged. Throws ErreurArgument "Taux invalide : ...", "Devise inconnue : ..."
    // or "Le taux B/C ne permet pas de convertir S en T", checked in that order.
    [[nodiscard]] static std::int64_t convertir(
        std::int64_t montant, const QString &source, const QString &cible, const Taux &taux);
};
