#pragma once

#include <QtGlobal>
#include <optional>

#include <nlohmann/json.hpp>

// The whole part of a JSON number (a fraction cut toward zero), saturated at the signed 64-bit limits; none for
// anything that is not a number. Answers of the server are read with it wherever an amount may come as a float.
[[nodiscard]] std::optional<qint64> entierJson(const nlohmann::ordered_json &valeur);
