#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// A flat button showing one Material icon of 22 pixels in `couleur` (a row's edit or remove action), named `nom`.
QToolButton *boutonIcone(const QString &nom, const QString &icone, const QColor &couleur, QWidget *parent);
