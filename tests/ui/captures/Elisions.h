#pragma once

#include <QList>
#include <QString>

// Every text that QFontMetrics(F)::elidedText cut since the last clear: the product and Qt's styles elide through
// these two calls only, which this program replaces by a recording wrapper around Qt's own.
struct Elision {
    QString original;
    QString coupe;
};

namespace elisions
{
void effacer();
[[nodiscard]] QList<Elision> relevees();
}
