#pragma once

#include <QString>
#include <optional>

// Filters of the movement list and of its export. The days are formatted by the caller ("2025-03-01").
struct FiltreMouvements {
    QString type;
    std::optional<QString> articleId;
    std::optional<QString> du; // first day of the period
    std::optional<QString> au; // last day of the period
};
