#pragma once

#include <QList>
#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

// One page of the movement list.
struct PageMouvements {
    struct Totaux {
        QString entrees;
        QString sorties;
    };

    QList<nlohmann::ordered_json> lignes; // each an object
    bool encore = false; // another page follows
    std::optional<Totaux> totaux;
};
