#pragma once

#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

// The server's verdict on one pushed operation.
struct ResultatOperation {
    QString id;
    QString statut; // "rejete" is a refusal, anything else an acceptance
    std::optional<nlohmann::ordered_json> erreur; // an object when present
};
