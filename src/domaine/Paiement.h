#pragma once

#include <QString>
#include <cstdint>

// A payment of a sale or a purchase, in minor units of its own currency. Immutable value.
struct Paiement {
    std::int64_t montant = 0;
    QString devise;
    // A code of modePaiement (domaine/Statuts.h).
    QString mode;

    friend bool operator==(const Paiement &, const Paiement &) = default;
};
