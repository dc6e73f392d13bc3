#pragma once

#include <QString>

class QColor;
class QToolButton;
class QWidget;

// A flat 22-pixel icon button of the cart sheet's rows. It keeps the name of its Material icon, which
// teinterIconePanier draws in the colour of the moment (the theme may change while the sheet is open).
QToolButton *boutonIconePanier(const QString &icone, QWidget *parent);
void teinterIconePanier(QToolButton *bouton, const QColor &couleur);
