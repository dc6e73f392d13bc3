#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringView>

// Icons from the Material icon font bundled in the resources, by their Material name ("shopping_basket",
// "person_add", "storefront"). UI thread only. An unknown name gives an empty icon and a warning in the log.
namespace Icones
{
// The icon drawn at `taille` pixels in `couleur`, at 1x and 2x.
QIcon icone(QStringView nom, int taille, const QColor &couleur);
// One picture of the icon at the given device pixel ratio.
QPixmap pixmap(QStringView nom, int taille, const QColor &couleur, qreal ratio = 2.0);
// The font's code point for the name, or 0 when the font has no such icon.
char32_t codePoint(QStringView nom);
// The family name of the loaded icon font (for views that draw icon glyphs themselves, such as delegates).
QString famille();
}
