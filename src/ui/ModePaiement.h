#pragma once

#include <QString>
#include <QStringList>

class L;
class QComboBox;

// The label of a payment-mode code (domaine/Statuts.h); any other code reads as "other".
[[nodiscard]] QString libelleModePaiement(const L &l, const QString &mode);

// Fills the list with every payment mode, in their order, each item's data its code, and shows `mode`. Relabels in
// place without signals, so that a redraw never closes an open list.
void remplirModesPaiement(QComboBox *liste, const L &l, const QString &mode);

// The labels of the settlement kinds, in the order of typeReglement (cash, deposit, credit).
[[nodiscard]] QStringList libellesReglements(const L &l);
