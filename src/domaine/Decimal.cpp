/*
 * Implements exact arithmetic on a Boost rational built by hand inside the byte buffer of each
 * Decimal. Every constructor creates the rational there, v() is the one way to reach it, and the
 * destructor ends it. lire turns text into a fraction, the operators combine fractions without
 * loss, and rounding happens only in arrondi, versInt64 and the fallback of texte. Results of
 * arithmetic are not clamped; only lire applies limiteExposant.
 */
#include "domaine/Decimal.h"

#include <limits>
#include <new>
#include <string>
#include <utility>

#include "domaine/Erreurs.h"

#include <boost/multiprecision/cpp_int.hpp>

using Entier = boost::multiprecision::cpp_int;
using Rationnel = boost::multiprecision::cpp_rational;

// A struct around the alias, because a header can forward-declare a struct but not Boost's
// template alias.
struct DecimalValeur {
    Rationnel r;
};

namespace
{

// Far above any exponent limit: an exponent text longer than this only saturates.
constexpr std::int64_t _exposantSature = 1'000'000'000;

Entier _puissanceDe10(unsigned puissance)
{
    return boost::multiprecision::pow(Entier(10), puissance);
}

bool _chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// floor(|v| + 1/2) with the sign of v: rounding half away from zero.
Entier _arrondiEntier(const Rationnel &v)
{
    const Entier p = boost::multiprecision::numerator(v);
    const Entier q = boost::multiprecision::denominator(v); // always > 0
    const Entier absolu = p < 0 ? Entier(-p) : p;
    // Integer division truncates, so 5/2 gives (10 + 2) / 4 = 3; working on the magnitude makes
    // -5/2 give -3.
    const Entier arrondi = (2 * absolu + q) / (2 * q);
    return p < 0 ? Entier(-arrondi) : arrondi;
}

}

static_assert(sizeof(DecimalValeur) <= sizeof(Decimal), "grow Decimal::m_stockage");
static_assert(alignof(DecimalValeur) <= 16, "align Decimal::m_stockage on the rational");

Decimal::Decimal()
{
    new (m_stockage) DecimalValeur{};
}

Decimal::Decimal(std::int64_t valeur)
{
    new (m_stockage) DecimalValeur{ Rationnel(valeur) };
}

Decimal::Decimal(DecimalValeur &&valeur)
{
    new (m_stockage) DecimalValeur(std::move(valeur));
}

Decimal::Decimal(const Decimal &autre)
{
    new (m_stockage) DecimalValeur(autre.v());
}

Decimal::Decimal(Decimal &&autre) noexcept
{
    // The source still holds a constructed rational after the move, so its destructor remains
    // valid.
    new (m_stockage) DecimalValeur(std::move(autre.v()));
}

Decimal &Decimal::operator=(const Decimal &autre)
{
    // Assigns to the living rational. Constructing a new one over it would lose any heap memory a
    // large number holds.
    v() = autre.v();
    return *this;
}

Decimal &Decimal::operator=(Decimal &&autre) noexcept
{
    v() = std::move(autre.v());
    return *this;
}

Decimal::~Decimal()
{
    // The compiler sees only bytes in the buffer, so the rational must be destroyed explicitly or
    // large numbers would leak.
    v().~DecimalValeur();
}

DecimalValeur &Decimal::v()
{
    // launder is needed to reach an object created in byte storage through a pointer to those
    // bytes.
    return *std::launder(reinterpret_cast<DecimalValeur *>(m_stockage));
}

const DecimalValeur &Decimal::v() const
{
    return *std::launder(reinterpret_cast<const DecimalValeur *>(m_stockage));
}

std::optional<Decimal> Decimal::lire(QStringView texte)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    bool negatif = false;
    if (i < n && (texte[i] == u'+' || texte[i] == u'-')) {
        negatif = texte[i] == u'-';
        ++i;
    }
    // Digits from both sides of the point are gathered into one mantissa; chiffresFraction
    // remembers where the point stood. "5." and ".5" are both accepted, "." is not.
    std::string chiffres;
    qsizetype chiffresFraction = 0;
    while (i < n && _chiffre(texte[i])) {
        chiffres.push_back(char(texte[i].unicode()));
        ++i;
    }
    if (i < n && texte[i] == u'.') {
        ++i;
        while (i < n && _chiffre(texte[i])) {
            chiffres.push_back(char(texte[i].unicode()));
            ++chiffresFraction;
            ++i;
        }
    }
    if (chiffres.empty()) {
        return std::nullopt;
    }
    std::int64_t exposant = 0;
    if (i < n && (texte[i] == u'e' || texte[i] == u'E')) {
        ++i;
        bool exposantNegatif = false;
        if (i < n && (texte[i] == u'+' || texte[i] == u'-')) {
            exposantNegatif = texte[i] == u'-';
            ++i;
        }
        if (i >= n || !_chiffre(texte[i])) {
            return std::nullopt;
        }
        while (i < n && _chiffre(texte[i])) {
            // Stops growing once past the saturation value, so the int64 cannot overflow however
            // long the exponent is. The remaining digits are still consumed, otherwise the
            // end-of-text test below would reject the number.
            if (exposant < _exposantSature) {
                exposant = exposant * 10 + (texte[i].unicode() - u'0');
            }
            ++i;
        }
        if (exposantNegatif) {
            exposant = -exposant;
        }
    }
    if (i != n) {
        return std::nullopt;
    }

    // Leading zeros would make the text read as octal, and they carry nothing.
    const auto premier = chiffres.find_first_not_of('0');
    // Only zeros: the result is plain zero whatever the sign or exponent, and the order computed
    // below would have no meaning.
    if (premier == std::string::npos) {
        return Decimal();
    }
    chiffres.erase(0, premier);
    const auto significatifs = std::int64_t(chiffres.size());
    // value = mantissa × 10^k, and 10^(ordre-1) <= |value| < 10^ordre
    const std::int64_t k = exposant - std::int64_t(chiffresFraction);
    // For "0.050e1" the digits left are "50", k = 1 - 3 = -2 and ordre = 0, which matches 0.5
    // lying in [0.1, 1).
    const std::int64_t ordre = significatifs + k;
    // The order alone says whether the value leaves [10^-limite, 10^limite]: 10^(ordre-1) <= |value| < 10^ordre. A
    // value inside is exact; the limits (big rationals) are made only for one outside.
    Rationnel absolu;
    if (ordre > limiteExposant) {
        absolu = Rationnel(_puissanceDe10(unsigned(limiteExposant)));
    } else if (ordre <= -limiteExposant) {
        // Too small a value becomes the lower limit, not zero: "1e-500" reads as 10^-100, so its
        // sign survives.
        absolu = Rationnel(Entier(1), _puissanceDe10(unsigned(limiteExposant)));
    } else {
        const Entier mantisse(chiffres);
        // The order test bounds both powers: k is at most 99 here, and -k stays below 100 plus the
        // number of digits.
        absolu = k >= 0 ? Rationnel(mantisse * _puissanceDe10(unsigned(k)))
                        : Rationnel(mantisse, _puissanceDe10(unsigned(-k)));
    }
    return Decimal(DecimalValeur{ negatif ? Rationnel(-absolu) : absolu });
}

QString Decimal::texte() const
{
    // The fraction is in lowest terms, so its decimal expansion is finite only when the
    // denominator has no prime factor but 2 and 5. Dividing them out while counting finds this and
    // the places needed: 3/8 has three 2s, hence "0.375".
    Entier q = boost::multiprecision::denominator(v().r);
    unsigned deux = 0;
    unsigned cinq = 0;
    while (q % 2 == 0) {
        q /= 2;
        ++deux;
    }
    while (q % 5 == 0) {
        q /= 5;
        ++cinq;
    }
    // Recurses once at most: the rounded value has a denominator dividing a power of ten, so q
    // ends at 1.
    if (q != 1) {
        return arrondi(decimalesTexteMax).texte();
    }
    const unsigned decimales = std::max(deux, cinq);
    const Entier echelonne = boost::multiprecision::numerator(v().r * Rationnel(_puissanceDe10(decimales)));
    const bool negatif = echelonne < 0;
    std::string chiffres = (negatif ? Entier(-echelonne) : echelonne).str();
    // Pads so that at least one digit stays before the point: 1/20 scales to "5" with 2 places,
    // becomes "005" and prints as "0.05".
    if (chiffres.size() <= decimales) {
        chiffres.insert(0, decimales + 1 - chiffres.size(), '0');
    }
    std::string resultat = chiffres.substr(0, chiffres.size() - decimales);
    std::string fraction = chiffres.substr(chiffres.size() - decimales);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        resultat += '.' + fraction;
    }
    if (negatif) {
        resultat.insert(0, 1, '-');
    }
    return QString::fromLatin1(resultat);
}

int Decimal::signe() const
{
    return v().r.sign();
}

bool Decimal::estNul() const
{
    return v().r.is_zero();
}

Decimal Decimal::echelle(int puissance) const
{
    if (puissance >= 0) {
        return Decimal(DecimalValeur{ Rationnel(v().r * _puissanceDe10(unsigned(puissance))) });
    }
    // Widened before the negation, since the smallest int has no positive counterpart.
    return Decimal(DecimalValeur{ Rationnel(v().r / _puissanceDe10(unsigned(-std::int64_t(puissance)))) });
}

Decimal Decimal::arrondi(int decimales) const
{
    // Scales, rounds to an integer and scales back: 1.005 to 2 places goes 100.5, 101, 1.01. A
    // negative count rounds to tens or more: 15 with -1 gives 20.
    return Decimal(DecimalValeur{ Rationnel(_arrondiEntier(echelle(decimales).v().r)) }).echelle(-decimales);
}

std::int64_t Decimal::versInt64() const
{
    // The limits are compared after rounding, because rounding itself can push a value just past
    // them.
    const Entier entier = _arrondiEntier(v().r);
    if (entier > std::numeric_limits<std::int64_t>::max()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (entier < std::numeric_limits<std::int64_t>::min()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return entier.convert_to<std::int64_t>();
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    return Decimal(DecimalValeur{ Rationnel(a.v().r + b.v().r) });
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return Decimal(DecimalValeur{ Rationnel(a.v().r - b.v().r) });
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    return Decimal(DecimalValeur{ Rationnel(a.v().r * b.v().r) });
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    // Tested here so callers get the domain's exception instead of Boost's own.
    if (b.estNul()) {
        throw ErreurArgument(QStringLiteral("Division par zéro."));
    }
    return Decimal(DecimalValeur{ Rationnel(a.v().r / b.v().r) });
}

Decimal Decimal::operator-() const
{
    return Decimal(DecimalValeur{ Rationnel(-v().r) });
}

Decimal &Decimal::operator+=(const Decimal &autre)
{
    v().r += autre.v().r;
    return *this;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return a.v().r == b.v().r;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // Compares values, not spellings: "1.0" and "1.00" read as equal.
    if (a.v().r < b.v().r) {
        return std::strong_ordering::less;
    }
    if (a.v().r == b.v().r) {
        return std::strong_ordering::equal;
    }
    return std::strong_ordering::greater;
}
