/*
 * Formats an amount for display; when the formatter throws, logs the reason and returns the plain
 * number and code.
 */
#include "ui/MontantAffiche.h"

#include <QtGlobal>
#include <exception>

#include "domaine/Format.h"

QString montantAffiche(std::int64_t montant, const QString &devise)
{
    try {
        return Format::montant(montant, devise);
    } catch (const std::exception &e) {
        qWarning("Montant non formaté : %s", e.what());
        return QString::number(montant) + u' ' + devise;
    }
}
