#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

// The application's look for one brightness, built from the company colours.
struct ThemeEntreprise {
    bool sombre = false;
    QColor primaire; // the first company colour itself
    QColor surPrimaire; // black or white, readable on the primary colour
    QColor fond; // page background
    QColor surface; // cards, fields and the bottom bar
    QColor surfaceConteneurPlusHaute; // placeholders (photos while loading)
    QColor texte;
    QColor texteSecondaire;
    QColor contour;
    QColor indicateurNavigation; // the selected destination of the bottom bar
    QPalette palette;
    QString feuilleStyle;
};

ThemeEntreprise themeEntreprise(const QStringList &couleurs, bool sombre);
