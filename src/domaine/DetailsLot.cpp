/*
 * Each read checks that `details` is an object, looks the key up and tests the stored type before
 * converting, so unexpected JSON gives an empty result, not an exception. Results are copies and
 * outlive `details`.
 */
#include "domaine/DetailsLot.h"

#include <cstdint>
#include <limits>

namespace Details
{

QString texte(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return {};
    const auto it = details.find(cle);
    // A stored empty text and a missing key both come back as an empty string; callers cannot tell
    // them apart with isEmpty().
    return it != details.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The stored type decides, so 3.0, held as a float, gives none.
std::optional<qint64> entier(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return std::nullopt;
    const auto it = details.find(cle);
    if (it == details.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()))
        return qint64(it->get<std::uint64_t>());
    return std::nullopt;
}

nlohmann::ordered_json objet(const nlohmann::ordered_json &details, const char *cle)
{
    if (!details.is_object())
        return nlohmann::ordered_json::object();
    const auto it = details.find(cle);
    return it != details.end() && it->is_object() ? *it : nlohmann::ordered_json::object();
}

std::vector<nlohmann::ordered_json> liste(const nlohmann::ordered_json &details, const char *cle)
{
    std::vector<nlohmann::ordered_json> entrees;
    if (!details.is_object())
        return entrees;
    const auto it = details.find(cle);
    if (it == details.end() || !it->is_array())
        return entrees;
    for (const auto &entree : *it) {
        // Keeps the list's order: [1, {"a": 2}, null] yields the single entry {"a": 2}.
        if (entree.is_object())
            entrees.push_back(entree);
    }
    return entrees;
}

}
