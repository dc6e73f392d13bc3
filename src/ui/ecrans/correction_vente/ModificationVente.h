#pragma once

#include <QCoroTask>

#include "donnees/base/tables/VentesTable.h"

class Fournisseurs;
class QWidget;

// Opens the cart sheet over `contexte` (the correction block) with the sale loaded, and sends the corrected sale
// when the sheet saves it. True once the server took it. Shows why the sale cannot be edited; does nothing without
// a rate of the day or once `contexte` is hidden. UI thread.
[[nodiscard]] QCoro::Task<bool> modifierVente(Fournisseurs *fournisseurs, QWidget *contexte, Vente vente);
