#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// What a list row shows, left to right: an icon square or disc (a Material icon in its accent colour) or round initials,
// the title over a one-line subtitle cut with an ellipsis, then a badge or a trailing text, then a chevron.
struct ContenuLigne {
    QString icone; // Material name; empty: the initials, or nothing
    QColor couleur; // accent of the icon square or the initials; invalid: the primary colour
    bool iconeRonde = false; // the icon on a disc instead of a square
    QString initiales;
    QString titre;
    QString sousTitre;
    QString fin; // trailing text (an amount, a date), shown when there is no badge
    QColor couleurFin; // invalid: the text colour
    QString badge;
    QColor couleurBadge; // invalid: the attention colour
    bool chevron = true;

    bool operator==(const ContenuLigne &) const = default;
};

// Row painting shared by LigneListe and DelegueLigneListe.
namespace PeintureLigne
{
// The row's height for this content in this font.
int hauteur(const QFont &police, const ContenuLigne &contenu);
// Where the row's texts start, after its icon square or initials.
int retraitTexte(const ContenuLigne &contenu);
void peindre(QPainter &p, const QRect &zone, const QFont &police, const ContenuLigne &contenu, bool survol,
    bool focus, bool actif);
}
