#pragma once

#include <QString>
#include <cstdint>

// A cost of a production batch other than its materials. Immutable value.
struct ChargeLot {
    QString libelle;
    // In minor units of devise.
    std::int64_t montant = 0;
    QString devise;
};
