#include "Minuscules.h"

QString minuscules(const QString &texte)
{
    return texte.toLower();
}
