#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

struct DecimalValeur;

// Exact decimal number (a rational underneath) for quantities, packaging factors and rates. Never floating point.
// A plain value: copyable, any thread. The Boost rational lives in a fixed buffer that only Decimal.cpp reads, so
// the many files that include this header do not parse Boost.Multiprecision; a Decimal needs no heap block of its own.
class Decimal
{
public:
    // A parsed value is kept within [10^-limiteExposant, 10^limiteExposant] in magnitude: no exponent in a text can
    // make a huge number. Such values lie far outside any amount, quantity or rate of this system.
    static constexpr int limiteExposant = 100;

    Decimal();
    Decimal(std::int64_t valeur); // NOLINT(google-explicit-constructor): integers are decimals
    Decimal(const Decimal &autre);
    Decimal(Decimal &&autre) noexcept;
    Decimal &operator=(const Decimal &autre);
    Decimal &operator=(Decimal &&autre) noexcept;
    ~Decimal();

    // Reads the decimal-text grammar: optional "+" or "-", ASCII digits, optionally "." and ASCII digits, optionally
    // "e"/"E", an optional sign and at least one digit; at least one digit before the exponent. Nothing else is
    // accepted (no white space, no comma). Yields nothing when the text is not a number.
    [[nodiscard]] static std::optional<Decimal> lire(QStringView texte);

    // Plain decimal text: "-" when negative, integer digits, "." and the fraction without trailing zeros only when
    // there is one; "0" for zero. A value with no finite decimal expansion is written rounded half away from zero
    // to decimalesTexteMax places.
    static constexpr int decimalesTexteMax = 20;
    [[nodiscard]] QString texte() const;

    [[nodiscard]] int signe() const;
    [[nodiscard]] bool estNul() const;

    // The value times 10^puissance (puissance may be negative).
    [[nodiscard]] Decimal echelle(int puissance) const;
    // Rounded half away from zero to the given number of decimal places (0: an integer).
    [[nodiscard]] Decimal arrondi(int decimales) const;
    // Rounded half away from zero, then clamped to the signed 64-bit range.
    [[nodiscard]] std::int64_t versInt64() const;

    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Throws ErreurArgument on a division by zero.
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal operator-() const;
    Decimal &operator+=(const Decimal &autre);

    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    explicit Decimal(DecimalValeur &&valeur);
    [[nodiscard]] DecimalValeur &v();
    [[nodiscard]] const DecimalValeur &v() const;

    // Holds one DecimalValeur; Decimal.cpp checks that it fits.
    alignas(16) std::byte m_stockage[64];
};
