#pragma once

#include <QString>
#include <cstdint>

// An amount as screens and receipts draw it: Format::montant, or, for a currency the formatter does not know (sent
// by the server), the amount as stored followed by its code, with the failure logged. Never throws. Any thread.
[[nodiscard]] QString montantAffiche(std::int64_t montant, const QString &devise);
