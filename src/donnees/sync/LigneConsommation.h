#pragma once

#include <QString>
#include <optional>

#include "domaine/Decimal.h"

// A material consumed by a running batch. Immutable value.
struct LigneConsommation {
    QString articleId;
    // Absent: the material's base unit.
    std::optional<QString> conditionnementId;
    // In units of that packaging.
    Decimal quantite;
};
