#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

class L;

// What a customer's balance reads like: "À jour", an advance in green, a debt in red.
struct LibelleSolde {
    QString texte;
    std::optional<QColor> couleur; // none: the ordinary text colour
};

// A balance in minor units of `devise`: above 0 the customer owes, below 0 the customer paid in advance.
[[nodiscard]] LibelleSolde libelleSolde(const L &l, std::int64_t solde, const QString &devise);
