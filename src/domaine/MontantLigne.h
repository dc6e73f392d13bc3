#pragma once

#include <cstdint>

class Decimal;

// The amount of a line of a sale, a purchase or a batch, in minor units of its currency: quantity times unit
// price, rounded half away from zero, held at the signed 64-bit limits instead of wrapping. Pure; any thread.
[[nodiscard]] std::int64_t montantLigne(const Decimal &quantite, std::int64_t prixUnitaire);
