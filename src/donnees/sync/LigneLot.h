#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "domaine/Decimal.h"

// A material planned for a production batch. Immutable value.
struct LigneLot {
    QString articleId;
    // Absent: the material's base unit.
    std::optional<QString> conditionnementId;
    // In units of that packaging.
    Decimal quantite;
    // Price of one unit of that packaging, in minor units of devise.
    std::int64_t prixUnitaire = 0;
    QString devise;
};
