#pragma once

#include <QList>

#include "Constats.h"

// Places that scroll sideways or elide a text by design, each with the reason.
[[nodiscard]] const QList<Permis> &permis();

// Faults known on this version, each still to be mended: a finding one covers skips its case with the reason instead
// of failing it. Each names exactly the cases where it shows: a case where it no longer shows fails until the entry
// goes, so that the list holds only what is still open.
struct DefautConnu {
    const char *scenes; // the scenes' names, separated by spaces
    const char *langues; // "fr en sw" or a part of it
    int largeur; // 380 or 1366; 0 for both
    Faute genre;
    const char *cible; // a part of the finding's text
    const char *pourquoi;
};
[[nodiscard]] const QList<DefautConnu> &defautsConnus();
// Whether `d` names that case.
[[nodiscard]] bool couvre(const DefautConnu &d, const char *scene, const char *langue, int largeur);
