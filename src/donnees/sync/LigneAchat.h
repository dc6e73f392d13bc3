#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "domaine/Decimal.h"

// One line of a purchase, built by the purchase screens. Immutable value.
struct LigneAchat {
    QString articleId;
    // Absent: the article's base unit.
    std::optional<QString> conditionnementId;
    // In units of that packaging.
    Decimal quantite;
    // Price of one unit of that packaging, in minor units of devise.
    std::int64_t prixUnitaire = 0;
    QString devise;
};
