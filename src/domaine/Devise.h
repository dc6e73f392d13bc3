#pragma once

#include <QString>

// The known currencies: "USD" (2 decimals, "$"), "CDF" (0, "FC"), "TZS" (0, "TSh"). Codes compare exactly.
class Devise
{
public:
    Devise() = delete;

    // Throws ErreurArgument "Devise inconnue : <code>" for any other code.
    [[nodiscard]] static int decimales(const QString &code);
    // The display symbol; an unknown code gives the code itself.
    [[nodiscard]] static QString symbole(const QString &code);
};
