/*
 * Scales the amount to major units, applies the rate in the direction the two currencies require,
 * then scales to the target's minor units: 1250 USD cents at 2800 CDF per USD are 12.50 × 2800 =
 * 35000 CDF.
 */
#include "domaine/Convertisseur.h"

#include "domaine/Devise.h"
#include "domaine/Erreurs.h"
#include "domaine/Taux.h"

std::int64_t Convertisseur::convertir(
    std::int64_t montant, const QString &source, const QString &cible, const Taux &taux)
{
    // Returns before any check, so neither the rate nor the currency code is validated here.
    if (source == cible) {
        return montant;
    }
    if (taux.taux().signe() <= 0) {
        throw ErreurArgument(QStringLiteral("Taux invalide : ") + taux.taux().texte());
    }
    Decimal valeur = Decimal(montant).echelle(-Devise::decimales(source));
    if (source == taux.deviseBase() && cible == taux.deviseCotee()) {
        valeur = valeur * taux.taux();
    } else if (source == taux.deviseCotee() && cible == taux.deviseBase()) {
        // 1000 CDF at 2800 give 0.3571428571 USD, then 36 cents.
        valeur = (valeur / taux.taux()).arrondi(10);
    } else {
        throw ErreurArgument(QStringLiteral("Le taux ") + taux.deviseBase() + u'/' + taux.deviseCotee()
            + QStringLiteral(" ne permet pas de convertir ") + source + QStringLiteral(" en ") + cible);
    }
    return valeur.echelle(Devise::decimales(cible)).versInt64();
}
