/*
 * Turns a list of valued parts into a ring of sections and a legend with percentages. Two sums are
 * kept apart: shares are taken of the saturated sum of all values, while angles come from the
 * positive values alone, so the sections still close the ring when negative values lower the
 * total. Setting data or options asks for a new layout and a repaint. Each paint computes the
 * geometry afresh, then draws the ring, the text in its hole and the legend from that one result;
 * a total of 0 leaves only the empty text.
 */
#include "ui/widgets/graphiques/GraphiqueAnneau.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

#include "domaine/Saturation.h"
#include "ui/widgets/graphiques/TexteAjuste.h"

namespace
{

// A qint64 times 100, then doubled for rounding, can pass 64 bits; 128 bits hold every step.
// `__extension__` keeps GCC and Clang from warning about the non-standard type in pedantic builds.
__extension__ typedef __int128 Large;

constexpr qreal espaceLegende = 16;
constexpr qreal coteMarqueur = 10;

double radians(double degres)
{
    return degres * std::numbers::pi / 180.0;
}

double degres(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// Angle clockwise from twelve o'clock to the point at that radius.
QPointF point(const QPointF &centre, double rayon, double angle)
{
    // Screen y grows downwards, hence the minus: angle 90 at radius 10 lands 10 to the right of
    // the centre.
    return { centre.x() + rayon * std::sin(radians(angle)), centre.y() - rayon * std::cos(radians(angle)) };
}

QRectF carre(const QPointF &centre, double rayon)
{
    return { centre.x() - rayon, centre.y() - rayon, 2 * rayon, 2 * rayon };
}

// The section between `debut` and `debut + etendue`, trimmed on both sides by half the gap so that the gap
// between two sections has straight, parallel sides at every radius.
QPainterPath formeSegment(
    const QPointF &centre, double interieur, double exterieur, const SegmentAnneau &s, double ecart)
{
    QPainterPath forme;
    // A lone section gets no gap, as trimming would cut a slit in a full ring. The odd-even rule
    // leaves the inner ellipse open; a winding fill would cover the hole, both ellipses running
    // the same way.
    if (s.etendue >= 360.0 - 1e-9) {
        forme.addEllipse(carre(centre, exterieur));
        forme.addEllipse(carre(centre, interieur));
        forme.setFillRule(Qt::OddEvenFill);
        return forme;
    }
    const double demi = std::max(0.0, ecart / 2);
    // A point at radius R turned by asin(demi / R) lies exactly `demi` from the section's edge, so
    // the trim angle grows as the radius shrinks. With a gap of 2: about 0.92 degrees at radius
    // 62, 1.43 at radius 40.
    const double retraitExt = degres(std::asin(std::min(1.0, demi / exterieur)));
    if (s.etendue - 2 * retraitExt <= 0)
        return forme;
    const double a0 = s.debut + retraitExt;
    const double a1 = s.debut + s.etendue - retraitExt;
    // QPainterPath counts angles counter-clockwise from three o'clock.
    forme.arcMoveTo(carre(centre, exterieur), 90 - a0);
    forme.arcTo(carre(centre, exterieur), 90 - a0, -(a1 - a0));
    // Without a hole the division by `interieur` is avoided, and 90 degrees, the largest trim asin
    // can give, stands in.
    const double retraitInt = interieur > 0 ? degres(std::asin(std::min(1.0, demi / interieur))) : 90.0;
    if (s.etendue - 2 * retraitInt > 0) {
        const double b0 = s.debut + retraitInt;
        const double b1 = s.debut + s.etendue - retraitInt;
        // arcTo first draws a straight line from the end of the outer arc, which makes one trimmed
        // side; the inner arc then runs backwards to b0, and closing the path draws the other
        // side.
        forme.arcTo(carre(centre, interieur), 90 - b1, b1 - b0);
    } else {
        // Too narrow to reach the hole: the two trimmed sides meet before it.
        const double rencontre = demi / std::sin(radians(s.etendue / 2));
        if (rencontre >= exterieur)
            return {};
        // With a gap of 2 and radii 40 and 62, a section of 2.4 degrees ends in a point at 1 /
        // sin(1.2°), about 47.7 from the centre.
        forme.lineTo(point(centre, rencontre, s.debut + s.etendue / 2));
    }
    forme.closeSubpath();
    return forme;
}

QString texteDuPourcent(qint64 pourcent)
{
    return QString::number(pourcent) + QStringLiteral(" %");
}

}

qint64 partEnPourcent(qint64 valeur, qint64 total)
{
    if (total == 0)
        return 0;
    Large numerateur = Large(valeur) * 100;
    Large denominateur = total;
    // The sign is set aside so that halves round away from zero on both sides, since integer
    // division truncates. For 1 of 8, (2 × 100 + 8) / 16 gives 13 from 12.5; for -1 of 8 the
    // result is -13.
    const bool negatif = (numerateur < 0) != (denominateur < 0);
    numerateur = numerateur < 0 ? -numerateur : numerateur;
    denominateur = denominateur < 0 ? -denominateur : denominateur;
    const Large arrondi = (2 * numerateur + denominateur) / (2 * denominateur);
    const Large signe = negatif ? -arrondi : arrondi;
    // A large value over a small total can exceed qint64 even as a percentage, so it is clamped
    // before narrowing.
    return qint64(std::clamp<Large>(signe, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

GeometrieAnneau segmentsAnneau(const QList<PartAnneau> &parts)
{
    GeometrieAnneau geometrie;
    // Angles come from an unsaturated sum, so that huge values still share the ring.
    double positifs = 0;
    for (const PartAnneau &part : parts) {
        geometrie.total = sommeSaturee(geometrie.total, part.valeur);
        if (part.valeur > 0)
            positifs += double(part.valeur);
    }
    // Also reached when values cancel out, such as 5 and -5: there is then no section and no
    // percentage, and the widget shows its empty text.
    if (geometrie.total == 0)
        return geometrie;
    geometrie.pourcents.reserve(parts.size());
    for (const PartAnneau &part : parts)
        geometrie.pourcents.append(partEnPourcent(part.valeur, geometrie.total));
    // A negative total without positive values keeps its percentages for the legend but has no
    // section.
    if (positifs <= 0)
        return geometrie;
    // Angles from the running sum, so the last section closes the ring exactly.
    double cumul = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qint64 valeur = parts.at(i).valeur;
        if (valeur <= 0)
            continue;
        // Values 3, -1 and 2 give a total of 4 and shares of 75, -25 and 50, but angles out of 5:
        // part 0 spans 0 to 216 degrees, part 2 spans 216 to 360.
        const double debut = 360.0 * cumul / positifs;
        cumul += double(valeur);
        const double fin = std::min(360.0, 360.0 * cumul / positifs);
        geometrie.segments.append({ i, debut, fin - debut });
    }
    return geometrie;
}

QList<PartAnneau> partsPrincipales(const QList<std::pair<QString, qint64>> &entrees,
    qsizetype nombre,
    const QList<QColor> &couleurs,
    PartAnneau autres)
{
    QList<std::pair<QString, qint64>> gardees;
    for (const auto &entree : entrees)
        if (entree.second > 0)
            gardees.append(entree);
    // The sort must be stable, or equal amounts could swap places and colours between calls.
    std::stable_sort(gardees.begin(), gardees.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QList<PartAnneau> parts;
    qint64 reste = 0;
    for (qsizetype i = 0; i < gardees.size(); ++i) {
        if (i < nombre) {
            // Colours wrap round when there are fewer than `nombre`. An empty list gives an
            // invalid colour, which painting replaces with the palette's highlight.
            const QColor couleur = couleurs.isEmpty() ? QColor() : couleurs.at(i % couleurs.size());
            parts.append({ gardees.at(i).first, gardees.at(i).second, couleur });
        } else {
            reste = sommeSaturee(reste, gardees.at(i).second);
        }
    }
    if (reste > 0) {
        // Only the value is overwritten; label and colour are the caller's. Entries 5, 9 and 4
        // with `nombre` 1 give 9, then `autres` at 9.
        autres.valeur = reste;
        parts.append(std::move(autres));
    }
    return parts;
}

GraphiqueAnneau::GraphiqueAnneau(OptionsAnneau options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

GraphiqueAnneau::~GraphiqueAnneau() = default;

void GraphiqueAnneau::setDonnees(DonneesAnneau donnees)
{
    m_donnees = std::move(donnees);
    // The preferred height depends on the number of rows and on whether the total is 0, so a
    // repaint alone would leave the old height.
    updateGeometry();
    update();
}

void GraphiqueAnneau::setOptions(OptionsAnneau options)
{
    m_options = std::move(options);
    updateGeometry();
    update();
}

const DonneesAnneau &GraphiqueAnneau::donnees() const
{
    return m_donnees;
}

const OptionsAnneau &GraphiqueAnneau::options() const
{
    return m_options;
}

GeometrieAnneau GraphiqueAnneau::geometrie() const
{
    return segmentsAnneau(m_donnees.parts);
}

qreal GraphiqueAnneau::hauteurLigne() const
{
    // Shared by sizeHint and dessinerLegende, so that the height asked for matches the rows drawn.
    return std::max(coteMarqueur, QFontMetricsF(font()).height()) + 8;
}

QSize GraphiqueAnneau::sizeHint() const
{
    const bool vide = segmentsAnneau(m_donnees.parts).total == 0;
    // The taller of ring and legend wins: with rows of 24 and a box of 130, five rows (120) keep
    // 130 and six ask for 144.
    const qreal hauteur = vide ? QFontMetricsF(font()).height() + 16
                               : std::max(m_options.boite, hauteurLigne() * qreal(m_donnees.parts.size()));
    return { int(std::ceil(m_options.boite + espaceLegende + 160)), int(std::ceil(hauteur)) };
}

QSize GraphiqueAnneau::minimumSizeHint() const
{
    // Only the ring's width is insisted on; in a narrow layout the legend texts are elided
    // instead.
    return { int(std::ceil(m_options.boite)), sizeHint().height() };
}

QColor GraphiqueAnneau::couleurTexte() const
{
    return m_options.couleurTexte.isValid() ? m_options.couleurTexte : palette().color(QPalette::WindowText);
}

QColor GraphiqueAnneau::couleurTexteSecondaire() const
{
    return m_options.couleurTexteSecondaire.isValid() ? m_options.couleurTexteSecondaire
                                                      : palette().color(QPalette::PlaceholderText);
}

void GraphiqueAnneau::paintEvent(QPaintEvent *)
{
    // Qt does not support exceptions leaving an event handler, so they stop here with a warning.
    try {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const GeometrieAnneau g = geometrie();
        if (g.total == 0) {
            p.setPen(couleurTexteSecondaire());
            p.drawText(QRectF(rect()), Qt::AlignCenter, m_donnees.texteVide);
            return;
        }
        const QRectF boite(0, (height() - m_options.boite) / 2, m_options.boite, m_options.boite);
        dessinerAnneau(p, g, boite);
        dessinerCentre(p, boite);
        const qreal gauche = m_options.boite + espaceLegende;
        dessinerLegende(p, g, QRectF(gauche, 0, std::max(0.0, width() - gauche), height()));
    } catch (const std::exception &erreur) {
        qWarning("Graphique en anneau : %s", erreur.what());
    }
}

void GraphiqueAnneau::dessinerAnneau(QPainter &p, const GeometrieAnneau &g, const QRectF &boite) const
{
    // The ring never leaves its box: a hole of 40 and a thickness of 22 give an outer radius of 62
    // in a box of 130, but 50 in a box of 100.
    const double exterieur = std::min(m_options.rayonTrou + m_options.epaisseur, m_options.boite / 2);
    const double interieur = std::clamp(m_options.rayonTrou, 0.0, exterieur);
    p.setPen(Qt::NoPen);
    for (const SegmentAnneau &segment : g.segments) {
        // Sections skip parts at or below 0, so the colour is looked up by the stored index, not
        // by position among the sections.
        const QColor couleur = m_donnees.parts.at(segment.part).couleur;
        p.fillPath(formeSegment(boite.center(), interieur, exterieur, segment, m_options.ecart),
            couleur.isValid() ? couleur : palette().color(QPalette::Highlight));
    }
}

void GraphiqueAnneau::dessinerCentre(QPainter &p, const QRectF &boite) const
{
    if (m_donnees.texteCentre.isEmpty() && m_donnees.sousTexteCentre.isEmpty())
        return;
    const qreal largeur = std::max(1.0, 2 * m_options.rayonTrou - 10);
    QFont grasse = font();
    grasse.setBold(true);
    // Shrunk, never enlarged, until the amount fits the hole, down to a floor; past it the amount is elided.
    grasse = policeAjustee(grasse, m_donnees.texteCentre, largeur);
    QFont petite = font();
    // A font sized in pixels reports a point size of -1 and keeps its full size here.
    if (petite.pointSizeF() > 0)
        petite.setPointSizeF(petite.pointSizeF() * 0.85);
    // An empty text counts for no height, so the other line is centred alone and `ligne` skips the
    // empty one.
    const qreal hauteurGrasse = m_donnees.texteCentre.isEmpty() ? 0 : QFontMetricsF(grasse).height();
    const qreal hauteurPetite = m_donnees.sousTexteCentre.isEmpty() ? 0 : QFontMetricsF(petite).height();
    qreal haut = boite.center().y() - (hauteurGrasse + hauteurPetite) / 2;
    const qreal gauche = boite.center().x() - largeur / 2;
    // Each call moves `haut` down by the line it drew, so the calls must run from top to bottom.
    const auto ligne = [&](const QString &texte, const QFont &police, const QColor &couleur, qreal hauteur) {
        if (hauteur <= 0)
            return;
        p.setFont(police);
        p.setPen(couleur);
        p.drawText(QRectF(gauche, haut, largeur, hauteur),
            Qt::AlignCenter,
            QFontMetricsF(police).elidedText(texte, Qt::ElideRight, largeur));
        haut += hauteur;
    };
    ligne(m_donnees.texteCentre, grasse, couleurTexte(), hauteurGrasse);
    ligne(m_donnees.sousTexteCentre, petite, couleurTexteSecondaire(), hauteurPetite);
}

void GraphiqueAnneau::dessinerLegende(QPainter &p, const GeometrieAnneau &g, const QRectF &zone) const
{
    const qreal ligne = hauteurLigne();
    const QFontMetricsF mesures(font());
    const qreal texteGauche = zone.left() + coteMarqueur + 8;
    // Rows are centred on the ring's height; when they need more than the zone has, they start at
    // its top and run past its bottom.
    qreal haut = zone.top() + std::max(0.0, (zone.height() - ligne * qreal(m_donnees.parts.size())) / 2);
    p.setFont(font());
    for (qsizetype i = 0; i < m_donnees.parts.size(); ++i, haut += ligne) {
        const PartAnneau &part = m_donnees.parts.at(i);
        const QRectF marqueur(zone.left(), haut + (ligne - coteMarqueur) / 2, coteMarqueur, coteMarqueur);
        p.setPen(Qt::NoPen);
        p.setBrush(part.couleur.isValid() ? part.couleur : palette().color(QPalette::Highlight));
        if (m_options.marqueurRond)
            p.drawEllipse(marqueur);
        else
            p.drawRoundedRect(marqueur, 3, 3);
        p.setBrush(Qt::NoBrush);
        const QString pourcent = texteDuPourcent(g.pourcents.value(i));
        const qreal disponible = std::max(0.0, zone.right() - texteGauche);
        const QRectF cadre(texteGauche, haut, disponible, ligne);
        if (m_options.partEnColonne) {
            // The share is drawn whole and the label gives way: with 150 available and a share 30
            // wide, the label is elided at 112.
            const qreal largeurPart = mesures.horizontalAdvance(pourcent);
            p.setPen(couleurTexteSecondaire());
            p.drawText(cadre, Qt::AlignRight | Qt::AlignVCenter, pourcent);
            p.setPen(couleurTexte());
            p.drawText(cadre,
                Qt::AlignLeft | Qt::AlignVCenter,
                mesures.elidedText(part.libelle, Qt::ElideRight, std::max(0.0, disponible - largeurPart - 8)));
        } else {
            p.setPen(couleurTexte());
            p.drawText(cadre,
                Qt::AlignLeft | Qt::AlignVCenter,
                mesures.elidedText(part.libelle + QStringLiteral(" · ") + pourcent, Qt::ElideRight, disponible));
        }
    }
}
