#pragma once

#include <QStringList>

#include "donnees/base/tables/VentesTable.h"

// The result of recording a sale. Immutable value.
struct VenteLocale {
    // The sale row as stored, read back at the end of the transaction.
    Vente vente;
    // Ids of the articles whose balance at the selling agency is below zero after this sale, in the order of their
    // first cart line; empty when the cart had been recorded before.
    QStringList ruptures;
};
