#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>

// Exact decimal and money rules of the server: decimal text, half-away-from-zero rounding, currency conversion.
// Pure functions, callable from any thread.
class DecimalTexte final
{
public:
    using Rationnel = boost::multiprecision::cpp_rational;

    DecimalTexte() = delete;

    // The text form of a JSON value ("2.5", 3, "-1") read as an exact decimal; nothing for anything else.
    static std::optional<Rationnel> lire(const nlohmann::ordered_json &valeur);
    static std::optional<Rationnel> lireTexte(const std::string &texte);
    // Plain decimal text without trailing zeros; a non-terminating value is rounded to 10 places.
    static std::string ecrire(const Rationnel &valeur);
    // Half away from zero, clamped to the 64-bit range.
    static std::int64_t arrondir(const Rationnel &valeur);
    // Minor-unit decimals of a known currency; nothing for another code.
    static std::optional<int> decimales(const std::string &devise);
    // Converts minor units from one currency to another with a rate object {"devise_base", "devise_cotee", "taux"};
    // nothing when the rate cannot convert these currencies.
    static std::optional<std::int64_t> convertir(
        std::int64_t montant, const std::string &source, const std::string &cible, const nlohmann::ordered_json &taux);
};
