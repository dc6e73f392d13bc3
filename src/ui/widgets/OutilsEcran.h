#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// Small drawing helpers that screens share. UI thread.
namespace OutilsEcran
{

// Shows the message in the theme's error colour, or hides the line without one.
void montrerErreur(QLabel *ligne, const std::optional<QString> &message);

// Paints a tile of a chooser: the surface with a thin outline, or, chosen, a border twice as thick in `accent`
// over a 10 % tint of it when `teinte`.
void peindreTuile(QWidget *tuile, bool choisie, const QColor &accent, bool teinte);

}
