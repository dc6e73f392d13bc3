#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

#include <boost/multiprecision/cpp_int.hpp>

// Exact decimal number (a rational underneath) for quantities, packaging factors and rates. Never floating point.
// A plain value: copyable, any thread.
class Decimal
{
public:
    using Rationnel = boost::multiprecision::cpp_rational;
    using Entier = boost::multiprecision::cpp_int;

    // A parsed value is kept within [10^-limiteExposant, 10^limiteExposant] in magnitude: no exponent in a text can
    // make a huge number. Such values lie far outside any amount, quantity or rate of this system.
    static constexpr int limiteExposant = 100;

    Decimal() = default;
    Decimal(std::int64_t valeur); // NOLINT(google-explicit-constructor): integers are decimals
    explicit Decimal(Rationnel valeur);

    // Reads the decimal-text grammar: optional "+" or "-", ASCII digits, optionally "." and ASCII digits, optionally
    // "e"/"E", an optional sign and at least one digit; at least one digit before the exponent. Nothing else is
    // accepted (no white space, no comma). Yields nothing when the text is not a number.
    [[nodiscard]] static std::optional<Decimal> lire(QStringView texte);

    // Plain decimal text: "-" when negative, integer digits, "." and the fraction without trailing zeros only when
    // there is one; "0" for zero. A value with no finite decimal expansion is written rounded half away from zero
    // to decimalesTexteMax places.
    static constexpr int decimalesTexteMax = 20;
    [[nodiscard]] QString texte() const;

    [[nodiscard]] const Rationnel &valeur() const
    {
        return m_valeur;
    }
    [[nodiscard]] int signe() const;
    [[nodiscard]] bool estNul() const;

    // The value times 10^puissance (puissance may be negative).
    [[nodiscard]] Decimal echelle(int puissance) const;
    // Rounded half away from zero to the given number of decimal places (0: an integer).
    [[nodiscard]] Decimal arrondi(int decimales) const;
    // Rounded half away from zero to an integer.
    [[nodiscard]] Entier entierArrondi() const;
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
    Rationnel m_valeur;
};
