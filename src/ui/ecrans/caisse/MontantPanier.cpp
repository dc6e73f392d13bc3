/*
 * Turns an amount and its currency code into display text, and keeps a formatter exception from
 * reaching the caller.
 */
#include "ui/ecrans/caisse/MontantPanier.h"

#include <QSet>
#include <exception>

#include "domaine/Format.h"

Q_LOGGING_CATEGORY(lcPanier, "zendaro.panier")

QString montantPanier(std::int64_t valeur, const QString &devise)
{
    try {
        return Format::montant(valeur, devise);
    } catch (const std::exception &e) {
        static QSet<QString> signalees;
        if (!signalees.contains(devise)) {
            signalees.insert(devise);
            qCWarning(lcPanier) << "montant non formaté" << valeur << devise << e.what();
        }
        // The integer is printed unscaled: 1500 with code XYZ gives "1500 XYZ".
        return QString::number(valeur) + QLatin1Char(' ') + devise;
    }
}
