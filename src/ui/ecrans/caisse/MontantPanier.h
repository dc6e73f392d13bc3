#pragma once

#include <QLoggingCategory>
#include <QString>
#include <cstdint>

Q_DECLARE_LOGGING_CATEGORY(lcPanier)

// The amount as the cart sheet shows it; a currency the formatter refuses (a code sent by the server that this
// version does not know) shows the plain number with its code instead of breaking the redraw, logged once per
// currency since every redraw meets it again. UI thread.
[[nodiscard]] QString montantPanier(std::int64_t valeur, const QString &devise);
