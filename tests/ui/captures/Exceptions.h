#pragma once

#include <QList>

#include "Constats.h"

// Places that scroll sideways or elide a text by design, each with the reason.
[[nodiscard]] const QList<Permis> &permis();

// Faults known on this version and mended elsewhere: a finding they cover skips its case with the reason instead of
// failing it. Empty this list as the mends arrive; a case whose listed fault is gone says so in its output.
struct DefautConnu {
    const char *scene; // "*" for every scene
    const char *langue; // "*" for every language
    int largeur; // 0 for both widths
    Faute genre;
    const char *cible; // a part of the finding's text, or "" for any finding of that kind
    const char *pourquoi;
};
[[nodiscard]] const QList<DefautConnu> &defautsConnus();
