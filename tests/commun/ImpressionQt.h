#pragma once

#include <QString>
#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString &texte, std::ostream *flux)
{
    *flux << '"' << texte.toStdString() << '"';
}
