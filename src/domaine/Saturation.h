/*
 * Adds and subtracts with an overflow check, then picks the limit from the sign of b.
 */
#pragma once

#include <cstdint>
#include <limits>

// Sums of amounts saturate at the signed 64-bit limits instead of wrapping.
inline std::int64_t sommeSaturee(std::int64_t a, std::int64_t b)
{
    std::int64_t somme = 0;
    if (__builtin_add_overflow(a, b, &somme)) {
        // Addition overflows only when both operands share a sign.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return somme;
}

inline std::int64_t differenceSaturee(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Subtracting a negative b can only overflow upwards.
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}
