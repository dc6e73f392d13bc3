#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

// What a list row shows, left to right: an icon square or disc (a Material icon in its accent colour) or round
// initials, the title over a subtitle, then a badge or a trailing text, then a chevron. Where the texts and the badge
// or trailing text cannot stand side by side whole, the badge or trailing text goes on a line of its own under the
// texts, and the title and the subtitle wrap rather than being cut: a title on up to three lines, a subtitle on up
// to two, the last cut with an ellipsis.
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

// Where a row's parts go and its texts as drawn, one entry per line.
struct DispositionLigne {
    QRect titre;
    QStringList lignesTitre;
    QString titreAffiche; // the lines put back together: the title itself unless it was cut
    QRect sousTitre;
    QStringList lignesSousTitre;
    QString sousTitreAffiche;
    QRectF badge; // empty without a badge
    QRect fin; // empty without a trailing text
    QString finAffichee;
    bool empilee = false; // the badge or trailing text on its own line under the texts
    int hauteurTextes = 0; // from the title's top to the bottom of the last line
};

// Row painting shared by LigneListe and DelegueLigneListe.
namespace PeintureLigne
{
// The parts of a row painted in `zone` on `appareil` (null: the screen), whose resolution the texts are measured at.
// A badge sits across both lines when the title and the subtitle both fit beside it; otherwise on the title's line
// when the subtitle then shows whole, or on the subtitle's line when the title does; otherwise under the texts.
DispositionLigne disposer(
    const QRect &zone, const QFont &police, const ContenuLigne &contenu, const QPaintDevice *appareil = nullptr);
// The row's height for this content in this font at this width.
int hauteur(const QFont &police, const ContenuLigne &contenu, int largeur);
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
