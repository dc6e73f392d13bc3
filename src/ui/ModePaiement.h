#pragma once

#include <QString>

class L;

// The label of a payment-mode code (domaine/Statuts.h); any other code reads as "other".
[[nodiscard]] QString libelleModePaiement(const L &l, const QString &mode);
