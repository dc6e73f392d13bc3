#pragma once

#include <QColor>
#include <QPixmap>

namespace Logo
{
// The application's square symbol: a rounded square in the colour holding a white "Z".
QPixmap symbole(const QColor &couleur, int taille, qreal ratio = 2.0);
}
