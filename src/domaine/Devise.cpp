/*
 * Maps currency codes to their scale and symbol by exact comparison.
 */
#include "domaine/Devise.h"

#include "domaine/Erreurs.h"

int Devise::decimales(const QString &code)
{
    if (code == u"USD") {
        return 2;
    }
    if (code == u"CDF" || code == u"TZS") {
        return 0;
    }
    // There is no fallback scale, since a guessed one would change amounts by powers of ten;
    // symbole only affects display and can return the code.
    throw ErreurArgument(QStringLiteral("Devise inconnue : ") + code);
}

QString Devise::symbole(const QString &code)
{
    if (code == u"USD") {
        return QStringLiteral("$");
    }
    if (code == u"CDF") {
        return QStringLiteral("FC");
    }
    if (code == u"TZS") {
        return QStringLiteral("TSh");
    }
    return code;
}
