#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

// A state's colours: the solid colour (icons, badge text, a full band) with the text that reads on it, and a faint
// tint of it for pills and bands with the text that reads on that tint.
struct CouleursEtat {
    QColor couleur;
    QColor surCouleur;
    QColor fond;
    QColor texte;
};

// The application's look for one brightness, built from the company colours.
struct ThemeEntreprise {
    QStringList couleurs; // the company colours, or the defaults
    bool sombre = false;
    QColor primaire; // the first company colour itself
    QColor secondaire; // the second company colour, or the first
    QColor primaireLisible; // the primary colour adjusted to read on the page background (links, focus, text buttons)
    QColor surPrimaire; // black or white, readable on the primary colour
    QColor fond; // page background
    QColor surface; // cards, fields and the bottom bar
    QColor surfaceConteneurPlusHaute; // placeholders (photos while loading)
    QColor texte;
    QColor texteSecondaire;
    QColor contour;
    QColor bordure; // light borders of fields and cards, dividers
    QColor remplissageChamp; // the inside of a text field
    QColor erreur; // error lines and the required mark
    QColor accent; // the product's orange accent (welcome pages, their button icons)
    CouleursEtat succes; // green: done, up to date
    CouleursEtat danger; // red: failed, refused, destructive
    CouleursEtat avertissement; // amber: offline, under review
    CouleursEtat attention; // orange: something waits for the user
    CouleursEtat info; // the primary colour's tint
    CouleursEtat rendu; // the cart's change band: green, its text darker than a pill's
    CouleursEtat resteDu; // the cart's balance-due band: rose, with dark red text
    QColor indicateurNavigation; // the selected destination of the bottom bar
    QPalette palette;
    QString feuilleStyle;
};

ThemeEntreprise themeEntreprise(const QStringList &couleurs, bool sombre);
