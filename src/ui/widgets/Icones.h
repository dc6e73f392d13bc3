#pragma once

#include <QColor>
#include <QPixmap>

// The few icons the shared views draw, painted in code so no image file is needed.
namespace Icones
{
enum class Nom { NuageBarre, ImageIndisponible };
QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio = 1.0);
}
