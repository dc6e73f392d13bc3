#pragma once

#include <QColor>
#include <QString>

class L;
struct Vente;

struct LibelleEtatVente {
    QString texte;
    QColor couleur;
};

// Where a sale stands, for the list and the detail: cancelled whatever its sync state, else waiting, refused or sent.
[[nodiscard]] LibelleEtatVente etatVente(const L &l, const Vente &vente);
