#pragma once

#include <QColor>
#include <QString>

#include "domaine/StatutStock.h"

class L;

// A status as the screens show it: its label in the user's language and its colour.
struct LibelleStatut {
    QString libelle;
    QColor couleur;
};

// The label and colour of a stock status: green "Quantité suffisante", orange "Stock faible", red "Rupture".
[[nodiscard]] LibelleStatut libelleStatut(const L &l, StatutStock statut);

// "StatutStock." followed by the value's name (logs and test names).
[[nodiscard]] QString texteStatut(StatutStock statut);
