/*
 * Multiplies in Decimal and converts to minor units once, at the end.
 */
#include "domaine/MontantLigne.h"

#include "domaine/Decimal.h"

std::int64_t montantLigne(const Decimal &quantite, std::int64_t prixUnitaire)
{
    return (quantite * Decimal(prixUnitaire)).versInt64();
}
