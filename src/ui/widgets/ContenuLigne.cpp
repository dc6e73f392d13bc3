/*
 * Lays out and paints one list row, with measuring kept apart from drawing. disposer() is the
 * single place where positions, line breaks and cuts are decided; hauteur() runs it to learn how
 * tall the texts get, and peindre() runs it again to draw them. Nothing is kept between calls, so
 * a row gets enough room only if hauteur() was given the width and font it is later painted with.
 * A change to spacing or fonts therefore belongs in disposer() or the helpers it shares with
 * peindre().
 */
#include "ui/widgets/ContenuLigne.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

namespace PeintureLigne
{

namespace
{
constexpr int carre = 40;
constexpr int chevron = 20;
}

// Without an icon or initials the texts start at the left margin; otherwise they also clear the 40
// pixel square and a gap. peindre() puts the square at that same left margin.
int retraitTexte(const ContenuLigne &contenu)
{
    const bool carreAGauche = !contenu.icone.isEmpty() || !contenu.initiales.isEmpty();
    return Espace::l + (carreAGauche ? carre + Espace::m : 0);
}

namespace
{
QFont policeTitre(const QFont &police)
{
    QFont titre = police;
    titre.setWeight(QFont::DemiBold);
    return titre;
}
QFont policeBadge(const QFont &police)
{
    QFont gras = police;
    gras.setBold(true);
    return gras;
}
QFont policeFin(const QFont &police)
{
    QFont f = police;
    f.setWeight(QFont::DemiBold);
    return f;
}

// `texte` on at most `maxLignes` lines of `largeur`, broken between words (inside a word longer than a line); the
// last line is cut with an ellipsis when text remains.
QStringList lignes(const QString &texte, const QFont &police, const QPaintDevice *appareil, int largeur, int maxLignes)
{
    // A text that fits, the empty one included, comes back as a single entry, so an empty title
    // still takes up one line's height.
    const QFontMetrics m(police, appareil);
    if (m.horizontalAdvance(texte) <= largeur)
        return { texte };
    QTextLayout mise(texte, police, appareil);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    QStringList resultat;
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(largeur);
        // The last allowed line receives all the remaining text, not just what the layout put on
        // it, and is elided if that is too wide. With three lines allowed, this happens once two
        // are stored. The earlier lines keep their trailing spaces, so joining the entries gives
        // the text back unless it was cut.
        if (resultat.size() == maxLignes - 1) {
            resultat.append(m.elidedText(texte.mid(ligne.textStart()), Qt::ElideRight, largeur));
            break;
        }
        resultat.append(texte.mid(ligne.textStart(), ligne.textLength()));
    }
    mise.endLayout();
    if (resultat.isEmpty())
        resultat.append(QString());
    return resultat;
}

// Where the badge or trailing text stands.
enum class Place { aucune, lesDeux, titre, sousTitre, dessous };

}

DispositionLigne disposer(
    const QRect &zone, const QFont &police, const ContenuLigne &contenu, const QPaintDevice *appareil)
{
    DispositionLigne d;
    const int x = zone.left() + retraitTexte(contenu);
    const int milieu = zone.center().y();
    // Right edge of the contents. A badge takes the chevron's place, so room is set aside for the
    // chevron only without a badge; peindre() must keep the same test, or the chevron would run
    // into the trailing text.
    int droite = zone.right() - Espace::l;
    if (contenu.chevron && contenu.badge.isEmpty())
        droite -= chevron + Espace::s;
    const QFont ft = policeTitre(police);
    const QFontMetrics mt(ft, appareil);
    const QFontMetrics ms(police, appareil);
    const bool avecSousTitre = !contenu.sousTitre.isEmpty();
    // Clamped at zero, since a very narrow row would give a negative width.
    const int plein = qMax(0, droite - x);
    int largeurTitre = plein;
    int largeurSousTitre = plein;

    const bool avecBadge = !contenu.badge.isEmpty();
    // The badge wins over the trailing text, and its font must be the one peindre() draws it with
    // for the measured width to hold.
    const QFont policeBout = avecBadge ? policeBadge(police) : policeFin(police);
    int largeurBout = 0;
    int hauteurBout = 0;
    if (avecBadge) {
        largeurBout = Dessin::largeurPilule(policeBout, contenu.badge);
        hauteurBout = QFontMetrics(policeBout, appareil).height() + 6;
    } else if (!contenu.fin.isEmpty()) {
        // Rounded up: the eliding below measures in fractions and would cut a text that just fits.
        largeurBout = int(std::ceil(QFontMetricsF(policeBout, appareil).horizontalAdvance(contenu.fin)));
        hauteurBout = QFontMetrics(policeBout, appareil).height();
    }
    Place place = Place::aucune;
    if (largeurBout > 0) {
        // Width left to a text that shares its line with the badge or trailing text. Say plein is
        // 300 and libre 200: a title of 180 with a subtitle of 150 gives lesDeux, 180 with 250
        // gives titre, 250 with 150 gives sousTitre, and 250 with 250 gives dessous. Without a
        // subtitle the choice is between lesDeux and dessous.
        const int libre = qMax(0, plein - largeurBout - Espace::s);
        const auto tient = [](const QFontMetrics &m, const QString &texte, int largeur) {
            return m.horizontalAdvance(texte) <= largeur;
        };
        const bool titreTient = tient(mt, contenu.titre, libre);
        const bool sousTitreTient = !avecSousTitre || tient(ms, contenu.sousTitre, libre);
        if (titreTient && sousTitreTient) {
            place = Place::lesDeux;
            largeurTitre = largeurSousTitre = libre;
        } else if (titreTient && tient(ms, contenu.sousTitre, plein)) {
            place = Place::titre;
            largeurTitre = libre;
        } else if (avecSousTitre && sousTitreTient && tient(mt, contenu.titre, plein)) {
            place = Place::sousTitre;
            largeurSousTitre = libre;
        } else {
            // Nothing is cut to keep the figure beside the texts: it goes under them.
            place = Place::dessous;
        }
    }

    // In the three side-by-side places both texts were found to fit their widths, so wrapping
    // happens only with Place::aucune or Place::dessous. That is why a single line's height is
    // enough to align with the title or subtitle further down.
    d.lignesTitre = lignes(contenu.titre, ft, appareil, largeurTitre, 3);
    d.titreAffiche = d.lignesTitre.join(QString());
    if (avecSousTitre) {
        d.lignesSousTitre = lignes(contenu.sousTitre, police, appareil, largeurSousTitre, 2);
        d.sousTitreAffiche = d.lignesSousTitre.join(QString());
    }
    const int hauteurTitre = int(d.lignesTitre.size()) * mt.height();
    const int hauteurSousTitre = int(d.lignesSousTitre.size()) * ms.height();
    d.empilee = place == Place::dessous;
    d.hauteurTextes =
        hauteurTitre + (avecSousTitre ? hauteurSousTitre + 2 : 0) + (d.empilee ? Espace::xs + hauteurBout : 0);
    // The block of texts is centred on the row. With a two-line title of 40, a one-line subtitle
    // of 18 and the gap of 2, the block is 60 high: around a middle of 100 the title starts at 70
    // and the subtitle at 112.
    const int yTitre = milieu - d.hauteurTextes / 2;
    const int ySousTitre = yTitre + hauteurTitre + 2;
    const int yDessous = yTitre + d.hauteurTextes - hauteurBout;
    d.titre = QRect(x, yTitre, largeurTitre, hauteurTitre);
    if (avecSousTitre)
        d.sousTitre = QRect(x, ySousTitre, largeurSousTitre, hauteurSousTitre);

    if (place == Place::aucune)
        return d;
    // Alone under the texts, it may be wider than the row allows; it is then held to the full
    // width, and a trailing text is elided below.
    const int largeur = d.empilee ? qMin(largeurBout, plein) : largeurBout;
    const int gauche = d.empilee ? x : droite - largeur;
    if (avecBadge) {
        // Beside both texts, or beside a title alone, the badge is centred on the row; otherwise
        // it is centred on the line it shares or owns.
        qreal centre = milieu;
        if (place == Place::titre)
            centre = yTitre + mt.height() / 2.0;
        else if (place == Place::sousTitre)
            centre = ySousTitre + ms.height() / 2.0;
        else if (d.empilee)
            centre = yDessous + hauteurBout / 2.0;
        d.badge = QRectF(gauche, centre - hauteurBout / 2.0, largeur, hauteurBout);
        return d;
    }
    if (place == Place::lesDeux)
        d.fin = QRect(gauche, zone.top(), largeur, zone.height());
    else if (place == Place::titre)
        d.fin = QRect(gauche, yTitre, largeur, mt.height());
    else if (place == Place::sousTitre)
        d.fin = QRect(gauche, ySousTitre, largeur, ms.height());
    else
        d.fin = QRect(gauche, yDessous, largeur, hauteurBout);
    d.finAffichee = QFontMetrics(policeBout, appareil).elidedText(contenu.fin, Qt::ElideRight, largeur);
    return d;
}

int hauteur(const QFont &police, const ContenuLigne &contenu, int largeur)
{
    // Only the height of the texts is used, and it depends on the width, not on the height of this
    // trial zone. Short contents still get the standard row height.
    const DispositionLigne d = disposer(QRect(0, 0, largeur, Hauteur::ligne), police, contenu);
    return qMax(Hauteur::ligne, d.hauteurTextes + (contenu.sousTitre.isEmpty() ? 4 : 2) + 2 * Espace::m);
}

void peindre(QPainter &p,
    const QRect &zone,
    const QFont &police,
    const ContenuLigne &contenu,
    bool survol,
    bool focus,
    bool actif)
{
    const ThemeEntreprise &t = themeCourant();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (survol || focus) {
        QColor voile = t.texte;
        // Focus outweighs hover when both apply. The veil is painted before the opacity drops, so
        // a disabled row fades its contents but not the veil.
        voile.setAlpha(focus ? 20 : 10);
        p.fillRect(zone, voile);
    }
    if (!actif)
        p.setOpacity(0.5);
    const QColor accent = contenu.couleur.isValid() ? contenu.couleur : t.primaire;
    const int milieu = zone.center().y();
    const QRectF place(zone.left() + Espace::l, milieu - carre / 2.0 + 0.5, carre, carre);
    if (!contenu.icone.isEmpty() && contenu.iconeRonde)
        Dessin::rondIcone(p, place, contenu.icone, accent);
    else if (!contenu.icone.isEmpty())
        Dessin::carreIcone(p, place, contenu.icone, accent);
    else if (!contenu.initiales.isEmpty())
        Dessin::initiales(p, place, contenu.initiales, police, accent);

    // Measured on the painter's device, whose resolution may not be the screen's.
    const DispositionLigne d = disposer(zone, police, contenu, p.device());
    // Same condition and right edge as in disposer(), which kept this space free.
    if (contenu.chevron && contenu.badge.isEmpty()) {
        const int droite = zone.right() - Espace::l;
        p.drawPixmap(droite - chevron,
            milieu - chevron / 2,
            Icones::pixmap(u"chevron_right", chevron, t.texteSecondaire, p.device()->devicePixelRatioF()));
    }
    if (!d.badge.isEmpty()) {
        const QColor c = contenu.couleurBadge.isValid() ? contenu.couleurBadge : t.attention.couleur;
        QColor fond = c;
        fond.setAlphaF(0.12f);
        Dessin::pilule(p, d.badge, contenu.badge, policeBadge(police), c, fond);
    } else if (!d.fin.isEmpty()) {
        p.setFont(policeFin(police));
        p.setPen(contenu.couleurFin.isValid() ? contenu.couleurFin : t.texte);
        p.drawText(d.fin, Qt::AlignVCenter | (d.empilee ? Qt::AlignLeft : Qt::AlignRight), d.finAffichee);
    }

    const auto ecrire = [&p](const QRect &zoneTexte, const QStringList &lignesTexte) {
        // The zone's height is a whole number of lines, so the division is exact: 60 for three
        // lines gives 20 each. The qMax avoids dividing by zero on an empty list.
        const int h = zoneTexte.height() / int(qMax<qsizetype>(1, lignesTexte.size()));
        for (qsizetype i = 0; i < lignesTexte.size(); ++i)
            p.drawText(QRect(zoneTexte.left(), zoneTexte.top() + int(i) * h, zoneTexte.width(), h),
                Qt::AlignVCenter | Qt::AlignLeft,
                lignesTexte.at(i));
    };
    p.setFont(policeTitre(police));
    p.setPen(t.texte);
    ecrire(d.titre, d.lignesTitre);
    if (!contenu.sousTitre.isEmpty()) {
        p.setFont(police);
        p.setPen(t.texteSecondaire);
        ecrire(d.sousTitre, d.lignesSousTitre);
    }
    p.restore();
}

}
