#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

// What a list row shows, left to right: an icon square or disc (a Material icon in its accent colour) or round
// initials, the title over a one-line subtitle cut with an ellipsis, then a badge or a trailing text, then a chevron.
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

// Where a row's parts go and its texts as drawn, cut with an ellipsis where they do not fit.
struct DispositionLigne {
    QRect titre;
    QString titreAffiche;
    QRect sousTitre;
    QString sousTitreAffiche;
    QRectF badge; // empty without a badge
    QRect fin; // empty without a trailing text
    QString finAffichee;
};

// Row painting shared by LigneListe and DelegueLigneListe.
namespace PeintureLigne
{
// The parts of a row painted in `zone` on `appareil` (null: the screen), whose resolution the texts are measured at.
// A badge sits across both lines when the title and the subtitle both fit beside it; otherwise on the title's line
// when the subtitle then shows whole, or else on the subtitle's line, so that the title shows whole.
DispositionLigne disposer(
    const QRect &zone, const QFont &police, const ContenuLigne &contenu, const QPaintDevice *appareil = nullptr);
// The row's height for this content in this font.
int hauteur(const QFont &police, const ContenuLigne &contenu);
// Where the row's texts start, after its icon square or initials.
int retraitTexte(const ContenuLigne &contenu);
void peindre(QPainter &p,
    const QRect &zone,
    const QFont &police,
    const ContenuLigne &contenu,
    bool survol,
    bool focus,
    bool actif);
}
