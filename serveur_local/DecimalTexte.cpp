/*
 * Text is read into exact fractions, calculations stay in fractions, and rounding comes when a
 * value leaves as text or as a 64-bit integer, plus one ten-place step when dividing by a rate.
 * lire passes JSON values to lireTexte, and ecrire goes back to text. arrondiEntier is the one
 * rounding rule behind ecrire, arrondir and convertir. Unusable input gives an empty optional
 * instead of an exception, so callers must test the result before using it.
 */
#include "DecimalTexte.h"

#include <limits>

namespace
{
using Entier = boost::multiprecision::cpp_int;

Entier puissanceDix(int exposant)
{
    Entier resultat = 1;
    for (int i = 0; i < exposant; ++i)
        resultat *= 10;
    return resultat;
}

// Integer division cuts toward zero and the remainder keeps the sign of the numerator. For -5/2
// the quotient is -2 and the remainder -1; twice 1 reaches 2, so the result moves away from zero
// to -3. For 7/3 the remainder 1 doubles to 2, below 3, and the result stays 2.
Entier arrondiEntier(const DecimalTexte::Rationnel &valeur)
{
    const Entier numerateur = boost::multiprecision::numerator(valeur);
    const Entier denominateur = boost::multiprecision::denominator(valeur);
    Entier quotient = numerateur / denominateur;
    const Entier reste = numerateur % denominateur;
    if (2 * abs(reste) >= denominateur)
        quotient += numerateur < 0 ? -1 : 1;
    return quotient;
}
}

std::optional<DecimalTexte::Rationnel> DecimalTexte::lire(const nlohmann::ordered_json &valeur)
{
    if (valeur.is_string())
        return lireTexte(valeur.get<std::string>());
    if (valeur.is_number_integer())
        return lireTexte(valeur.dump());
    // Going through the printed text reads 0.1 as exactly 1/10, not as its binary approximation.
    // Floats printed with an exponent, such as 1e+20, are refused by lireTexte.
    if (valeur.is_number_float())
        return lireTexte(valeur.dump());
    return std::nullopt;
}

// Accepts an optional minus, digits and at most one point, with at least one digit: ".5" and "5."
// are read, while "+5", "-" and text with spaces are not.
std::optional<DecimalTexte::Rationnel> DecimalTexte::lireTexte(const std::string &texte)
{
    // Bounded on purpose: no exponent, so no text can ask for a huge number.
    if (texte.empty() || texte.size() > 64)
        return std::nullopt;
    std::size_t i = 0;
    const bool negatif = texte[0] == '-';
    if (negatif)
        ++i;
    Entier chiffres = 0;
    int fraction = 0;
    bool point = false;
    bool unChiffre = false;
    for (; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            chiffres = chiffres * 10 + (c - '0');
            unChiffre = true;
            if (point)
                ++fraction;
        } else {
            return std::nullopt;
        }
    }
    if (!unChiffre)
        return std::nullopt;
    // "-2.50" gives 250 over 100, reduced to 5/2, then negated. The reduction matters to callers
    // that test for a denominator of 1 to recognise whole numbers.
    Rationnel resultat(chiffres, puissanceDix(fraction));
    return negatif ? Rationnel(-resultat) : resultat;
}

std::string DecimalTexte::ecrire(const Rationnel &valeur)
{
    int places = 0;
    Entier denominateur = boost::multiprecision::denominator(valeur);
    // Counts the decimals needed: each factor 10 costs one, then each leftover 2 or 5 costs one. A
    // denominator of 20 gives 2 places.
    while (denominateur % 10 == 0 && places < 40) {
        denominateur /= 10;
        ++places;
    }
    while ((denominateur % 2 == 0 || denominateur % 5 == 0) && places < 40) {
        denominateur = denominateur % 2 == 0 ? Entier(denominateur / 2) : Entier(denominateur / 5);
        ++places;
    }
    // Something is left for values like 1/3, and for those needing more than 40 places.
    if (denominateur != 1)
        places = 10;
    const Entier echelle = puissanceDix(places);
    const Entier mise = arrondiEntier(valeur * echelle);
    // The sign comes from the rounded number, so a tiny negative value that rounds to zero is
    // written "0".
    const bool negatif = mise < 0;
    std::string chiffres = Entier(abs(mise)).str();
    if (places > 0) {
        // Pads so that a digit stands before the point: 1/20 gives "5" with 2 places, padded to
        // "005", then "0.05".
        if (chiffres.size() <= static_cast<std::size_t>(places))
            chiffres.insert(0, static_cast<std::size_t>(places) + 1 - chiffres.size(), '0');
        chiffres.insert(chiffres.size() - static_cast<std::size_t>(places), ".");
        while (chiffres.back() == '0')
            chiffres.pop_back();
        if (chiffres.back() == '.')
            chiffres.pop_back();
    }
    if (negatif && chiffres != "0")
        chiffres.insert(0, "-");
    return chiffres;
}

std::int64_t DecimalTexte::arrondir(const Rationnel &valeur)
{
    const Entier entier = arrondiEntier(valeur);
    if (entier > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (entier < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return entier.convert_to<std::int64_t>();
}

std::optional<int> DecimalTexte::decimales(const std::string &devise)
{
    if (devise == "USD")
        return 2;
    if (devise == "CDF" || devise == "TZS")
        return 0;
    return std::nullopt;
}

// The rate is the amount of devise_cotee for one devise_base. With USD as base, CDF quoted and a
// rate of 2800, 1050 cents are 10.50 USD, giving 29400 CDF.
std::optional<std::int64_t> DecimalTexte::convertir(
    std::int64_t montant, const std::string &source, const std::string &cible, const nlohmann::ordered_json &taux)
{
    // Comes first, so an amount already in the target currency needs no rate at all.
    if (source == cible)
        return montant;
    if (!taux.is_object() || !taux.contains("devise_base") || !taux.contains("devise_cotee") || !taux.contains("taux")
        || !taux["devise_base"].is_string() || !taux["devise_cotee"].is_string())
        return std::nullopt;
    const auto valeur = lire(taux["taux"]);
    const auto decSource = decimales(source);
    const auto decCible = decimales(cible);
    if (!valeur || *valeur <= 0 || !decSource || !decCible)
        return std::nullopt;
    const auto base = taux["devise_base"].get<std::string>();
    const auto cotee = taux["devise_cotee"].get<std::string>();
    Rationnel majeur(Entier(montant), puissanceDix(*decSource));
    if (source == base && cible == cotee) {
        majeur *= *valeur;
    } else if (source == cotee && cible == base) {
        majeur /= *valeur;
        // A quotient may never terminate, so it is fixed to ten places before the final rounding
        // to minor units.
        const Entier echelle = puissanceDix(10);
        majeur = Rationnel(arrondiEntier(majeur * echelle), echelle);
    } else {
        return std::nullopt;
    }
    return arrondir(majeur * puissanceDix(*decCible));
}
