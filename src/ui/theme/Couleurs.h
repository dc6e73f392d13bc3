#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// Company colour arithmetic. Plain functions, UI thread or any thread.

// The two colours that stand in for an empty company list.
QStringList couleursParDefaut();

// True for "#" followed by exactly six hexadecimal digits, the only form the company colours may take.
bool couleurValide(const QString &texte);

// The colours of a company map: its "theme" "couleurs" list, keeping only valid colours; empty otherwise.
QStringList couleursEntreprise(const nlohmann::ordered_json &entreprise);

// The opaque colour of "#RRGGBB". Throws std::invalid_argument for any other text.
QColor couleurHex(const QString &texte);

// WCAG 2.0 relative luminance.
double luminance(const QColor &couleur);

// WCAG contrast ratio, from 1 to 21.
double contraste(const QColor &a, const QColor &b);

// Black or white, whichever reads on the gradient of these colours (defaults when empty).
QColor texteSurDegrade(const QStringList &couleurs);

// Moves `couleur` toward `cible` in steps of 5 % until it contrasts `threshold` with `fond`; the target after 20.
QColor rapprocher(const QColor &couleur, const QColor &fond, const QColor &cible, double seuil);

// `couleur` adjusted until it reads (contrast 4.5) on `fond`.
QColor couleurLisible(const QColor &couleur, const QColor &fond);

struct CouleursPanneau {
    QColor premiere;
    QColor seconde;
    QColor texte;
};

// Two panel colours from the first two company colours, with a text colour that contrasts 5.0 with both.
CouleursPanneau couleursPanneau(const QStringList &couleurs);

// The list itself when it holds at least one valid colour, else the defaults. Invalid entries are dropped.
QStringList couleursOuDefaut(const QStringList &couleurs);
