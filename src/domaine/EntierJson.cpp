/*
 * Handles unsigned, signed and floating numbers in turn, saturating where the value cannot fit.
 */
#include "domaine/EntierJson.h"

#include <cmath>
#include <limits>

std::optional<qint64> entierJson(const nlohmann::ordered_json &valeur)
{
    constexpr qint64 plusGrand = std::numeric_limits<qint64>::max();
    constexpr qint64 plusPetit = std::numeric_limits<qint64>::min();
    // Must come first: is_number_integer is also true for unsigned values, and reading a large one
    // as signed would wrap.
    if (valeur.is_number_unsigned()) {
        const auto v = valeur.get<std::uint64_t>();
        return v > std::uint64_t(plusGrand) ? plusGrand : qint64(v);
    }
    if (valeur.is_number_integer())
        return valeur.get<std::int64_t>();
    if (!valeur.is_number_float())
        return std::nullopt;
    const double v = std::trunc(valeur.get<double>());
    if (std::isnan(v))
        return std::nullopt;
    // 2^63 is the first double past the range.
    if (v >= 9223372036854775808.0)
        return plusGrand;
    // Strict, because -2^63 is itself representable; infinities are caught by these two range
    // tests.
    if (v < -9223372036854775808.0)
        return plusPetit;
    return qint64(v);
}
