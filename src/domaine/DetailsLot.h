#pragma once

#include <QString>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// Typed reads of one key of a batch's `details` object; a missing key or a value of another type gives the empty value.
namespace Details
{
// A text, else empty.
[[nodiscard]] QString texte(const nlohmann::ordered_json &details, const char *cle);
// A whole number, else none.
[[nodiscard]] std::optional<qint64> entier(const nlohmann::ordered_json &details, const char *cle);
// An object, else an empty object.
[[nodiscard]] nlohmann::ordered_json objet(const nlohmann::ordered_json &details, const char *cle);
// The object entries of a list (entries of another type are left out), else an empty list.
[[nodiscard]] std::vector<nlohmann::ordered_json> liste(const nlohmann::ordered_json &details, const char *cle);
}
