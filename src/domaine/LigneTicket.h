#pragma once

#include <QString>
#include <cstdint>

// One line of a receipt. Immutable value.
struct LigneTicket {
    // "?" when the article is unknown to the device.
    QString article;
    // Empty when unknown.
    QString conditionnement;
    // Decimal text.
    QString quantite;
    // Minor units of the sale currency.
    std::int64_t montant = 0;

    friend bool operator==(const LigneTicket &, const LigneTicket &) = default;
};
