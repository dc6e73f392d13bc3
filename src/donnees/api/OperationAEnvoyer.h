#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// One outbox operation as the push sends it.
struct OperationAEnvoyer {
    QString id;
    QString type;
    nlohmann::ordered_json payload; // an object
    QDateTime creeLe; // stored local time, whole seconds
};
