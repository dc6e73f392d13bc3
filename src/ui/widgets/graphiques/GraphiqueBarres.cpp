/*
 * Lays out groups of vertical rods on a common scale and paints them with their labels underneath.
 * The layout is a free function that works on plain data and a zone, and the widget calls it both
 * for painting and for cutting the labels, so both see the same rectangles. Its lists are indexed
 * by group, then by series, and must keep a place for rods that are not drawn. The label font is
 * shrunk separately from the layout, which reserves the height of the unshrunk one.
 */
#include "ui/widgets/graphiques/GraphiqueBarres.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ui/widgets/graphiques/TexteAjuste.h"

namespace
{

qint64 valeurDe(const SerieBarres &serie, qsizetype groupe)
{
    // Lets every series be walked over the number of labels, whatever the length of its list;
    // values past the last label are never read.
    return groupe < serie.valeurs.size() ? serie.valeurs.at(groupe) : 0;
}

// The rounded end of a rod over `bout` (a full-width strip at its top or bottom), square where it meets the body.
QPainterPath formeBout(const QRectF &bout, qreal r, bool enHaut)
{
    QPainterPath forme;
    if (enHaut) {
        forme.moveTo(bout.bottomLeft());
        forme.lineTo(bout.left(), bout.top() + r);
        // In Qt a negative sweep runs clockwise: this arc goes from the left side to the top. The
        // strip must be at least 2r wide and r high for the outline not to cross itself.
        forme.arcTo(QRectF(bout.left(), bout.top(), 2 * r, 2 * r), 180, -90);
        forme.lineTo(bout.right() - r, bout.top());
        forme.arcTo(QRectF(bout.right() - 2 * r, bout.top(), 2 * r, 2 * r), 90, -90);
        forme.lineTo(bout.bottomRight());
    } else {
        forme.moveTo(bout.topLeft());
        forme.lineTo(bout.topRight());
        forme.lineTo(bout.right(), bout.bottom() - r);
        forme.arcTo(QRectF(bout.right() - 2 * r, bout.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        forme.lineTo(bout.left() + r, bout.bottom());
        forme.arcTo(QRectF(bout.left(), bout.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    }
    forme.closeSubpath();
    return forme;
}

// Rounded ends as paths and the straight body as a rectangle: an antialiased path costs a pass per pixel row,
// which made tall rods the most of a paint. The joins fall on whole pixel rows so that no seam shows.
void peindreTige(QPainter &p, const QRectF &tige, qreal rayon, bool coinsBasArrondis, const QBrush &brosse)
{
    // The radius shrinks with the rod. With a radius of 6 and a width of 18, a rod 5 high gets 2.5
    // when both ends are rounded, but 5 when only the top is.
    const qreal r = std::clamp(
        std::min({ rayon, tige.width() / 2, coinsBasArrondis ? tige.height() / 2 : tige.height() }), 0.0, rayon);
    // Short rods are drawn as one path. Above this limit at least 2r + 2 lies between the two
    // ends, so moving each join by less than a pixel cannot make them cross. With r at 6 the limit
    // is 26.
    if (tige.height() < 4 * r + 2) {
        if (coinsBasArrondis) {
            QPainterPath forme;
            forme.addRoundedRect(tige, r, r);
            p.fillPath(forme, brosse);
        } else {
            p.fillPath(formeBout(tige, r, true), brosse);
        }
        return;
    }
    // A top at 10.3 with r at 6 puts the upper join at 17, and a bottom at 100 puts the lower one
    // at 94; the rectangle fills the rows between.
    const qreal joinHaut = std::min(tige.bottom(), std::ceil(tige.top() + r));
    const qreal joinBas = coinsBasArrondis ? std::max(joinHaut, std::floor(tige.bottom() - r)) : tige.bottom();
    // The pieces share one brush, whose gradient was laid over the whole rod, so the colours run
    // on across the joins.
    p.fillPath(formeBout(QRectF(tige.left(), tige.top(), tige.width(), joinHaut - tige.top()), r, true), brosse);
    if (joinBas > joinHaut)
        p.fillRect(QRectF(tige.left(), joinHaut, tige.width(), joinBas - joinHaut), brosse);
    if (coinsBasArrondis && tige.bottom() > joinBas)
        p.fillPath(formeBout(QRectF(tige.left(), joinBas, tige.width(), tige.bottom() - joinBas), r, false), brosse);
}

QBrush remplissage(const QList<QColor> &couleurs, const QRectF &tige, const QColor &parDefaut)
{
    if (couleurs.isEmpty())
        return parDefaut;
    if (couleurs.size() == 1)
        return couleurs.constFirst();
    QLinearGradient degrade(tige.bottomLeft(), tige.topLeft());
    // Three colours sit at 0, 0.5 and 1. The returns above guarantee at least two, so the divisor
    // is never 0.
    for (qsizetype i = 0; i < couleurs.size(); ++i)
        degrade.setColorAt(double(i) / double(couleurs.size() - 1), couleurs.at(i));
    return degrade;
}

}

GeometrieBarres rectanglesBarres(
    const DonneesBarres &donnees, const OptionsBarres &options, const QRectF &zone, qreal hauteurLibelles)
{
    GeometrieBarres geometrie;
    const qsizetype groupes = donnees.libelles.size();
    const qsizetype series = donnees.series.size();

    // Starting at 0 keeps negative values out of the scale, and values without a label do not
    // count either.
    qint64 plusHaut = 0;
    for (const SerieBarres &serie : donnees.series)
        for (qsizetype g = 0; g < groupes; ++g)
            plusHaut = std::max(plusHaut, valeurDe(serie, g));
    // An empty or all-zero chart still needs a scale to divide by.
    const double sommet = double(plusHaut) * options.facteurSommet;
    geometrie.sommet = plusHaut > 0 && sommet > 0 ? sommet : 1.0;

    // The scale is set but the lists stay empty, so callers that loop over them draw nothing.
    if (groupes == 0 || zone.width() <= 0)
        return geometrie;
    // The labels take at most the whole zone; the rods are then left with no height.
    const qreal bas = zone.bottom() - std::clamp(hauteurLibelles, 0.0, zone.height());
    const qreal hauteurTraces = std::max(0.0, bas - zone.top());
    const qreal part = zone.width() / qreal(groupes);
    const qreal largeurGroupe =
        qreal(series) * options.largeurTige + qreal(std::max<qsizetype>(series - 1, 0)) * options.ecartTiges;
    // Rods and gaps shrink by the same factor. Two rods of 18 with a gap of 3 need 39; in a share
    // of 20 the factor is about 0.51, giving rods of about 9.2 and a gap of 1.5.
    const qreal echelle = largeurGroupe > part && largeurGroupe > 0 ? part / largeurGroupe : 1.0;
    const qreal largeur = options.largeurTige * echelle;
    const qreal ecart = options.ecartTiges * echelle;

    geometrie.tiges.reserve(groupes);
    geometrie.libelles.reserve(groupes);
    for (qsizetype g = 0; g < groupes; ++g) {
        const qreal centre = zone.left() + part * (qreal(g) + 0.5);
        qreal x = centre - largeurGroupe * echelle / 2;
        QList<QRectF> tiges;
        tiges.reserve(series);
        for (const SerieBarres &serie : donnees.series) {
            const qint64 valeur = valeurDe(serie, g);
            // Capped because a top factor below 1 puts the highest value above the scale. With 130
            // available and a scale of 200, a value of 50 gives 32.5.
            const qreal hauteur = valeur > 0
                ? std::min(hauteurTraces, qreal(double(hauteurTraces) * double(valeur) / geometrie.sommet))
                : 0.0;
            // An empty rectangle holds the place of a missing rod, since painting uses the
            // position to find the series; its slot also stays blank on screen.
            tiges.append(hauteur > 0 ? QRectF(x, bas - hauteur, largeur, hauteur) : QRectF());
            x += largeur + ecart;
        }
        geometrie.tiges.append(tiges);
        geometrie.libelles.append(QRectF(zone.left() + part * qreal(g), bas, part, zone.bottom() - bas));
    }
    return geometrie;
}

GraphiqueBarres::GraphiqueBarres(OptionsBarres options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height comes from the options alone, so new data needs only a repaint, while setOptions
    // must fix the height again.
    setFixedHeight(m_options.hauteur);
}

GraphiqueBarres::~GraphiqueBarres() = default;

void GraphiqueBarres::setDonnees(DonneesBarres donnees)
{
    m_donnees = std::move(donnees);
    update();
}

void GraphiqueBarres::setOptions(OptionsBarres options)
{
    m_options = std::move(options);
    setFixedHeight(m_options.hauteur);
    update();
}

const DonneesBarres &GraphiqueBarres::donnees() const
{
    return m_donnees;
}

const OptionsBarres &GraphiqueBarres::options() const
{
    return m_options;
}

GeometrieBarres GraphiqueBarres::geometrie() const
{
    return rectanglesBarres(m_donnees, m_options, QRectF(rect()), hauteurLibelles());
}

QSize GraphiqueBarres::sizeHint() const
{
    return { 320, m_options.hauteur };
}

QSize GraphiqueBarres::minimumSizeHint() const
{
    return { 0, m_options.hauteur };
}

QFont GraphiqueBarres::policeLibelles() const
{
    QFont police = font();
    // A font has a size in points or in pixels, and the unused one reads -1. Pixel sizes are
    // whole: 15 becomes 12.
    if (police.pointSizeF() > 0)
        police.setPointSizeF(police.pointSizeF() * 0.85);
    else if (police.pixelSize() > 0)
        police.setPixelSize(std::max(1, police.pixelSize() * 85 / 100));
    return police;
}

QFont GraphiqueBarres::policeLibellesDessinee() const
{
    const QFont police = policeLibelles();
    const qsizetype groupes = m_donnees.libelles.size();
    if (groupes == 0 || width() <= 0)
        return police;
    // Every label in one size, that of the longest: long day names (Swahili's "Jumatatu", "Jumamosi"...) would
    // otherwise all be cut to the same "Juma…" on a phone.
    const QFontMetricsF mesures(police);
    QString plusLong;
    for (const QString &libelle : m_donnees.libelles) {
        if (mesures.horizontalAdvance(libelle) > mesures.horizontalAdvance(plusLong))
            plusLong = libelle;
    }
    // The 2 pixels keep neighbouring labels apart: seven groups over 350 give each label 48. The
    // 0.7 floor applies to a font already reduced to 0.85, so the text stops at about 0.6 of the
    // widget's size.
    return policeAjustee(police, plusLong, qreal(width()) / qreal(groupes) - 2, 0.7);
}

QStringList GraphiqueBarres::libellesDessines() const
{
    const GeometrieBarres g = geometrie();
    const QFontMetricsF mesures(policeLibellesDessinee());
    QStringList textes;
    for (qsizetype groupe = 0; groupe < g.libelles.size(); ++groupe)
        textes.append(mesures.elidedText(m_donnees.libelles.at(groupe), Qt::ElideRight, g.libelles.at(groupe).width()));
    return textes;
}

qreal GraphiqueBarres::hauteurLibelles() const
{
    // Measured on the unshrunk font, so the foot of the rods does not move when longer labels or a
    // narrower widget shrink the text.
    return QFontMetricsF(policeLibelles()).height() + 6;
}

void GraphiqueBarres::paintEvent(QPaintEvent *)
{
    try {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const GeometrieBarres g = geometrie();
        const QColor parDefaut = palette().color(QPalette::Highlight);
        for (qsizetype groupe = 0; groupe < g.tiges.size(); ++groupe) {
            const QList<QRectF> &tiges = g.tiges.at(groupe);
            for (qsizetype s = 0; s < tiges.size(); ++s) {
                const QRectF &tige = tiges.at(s);
                if (tige.isEmpty())
                    continue;
                peindreTige(p,
                    tige,
                    m_options.rayon,
                    m_options.coinsBasArrondis,
                    remplissage(m_donnees.series.at(s).couleurs, tige, parDefaut));
            }
        }
        // Must be the font libellesDessines measures with, or texts cut to fit would no longer
        // match their width.
        p.setFont(policeLibellesDessinee());
        p.setPen(
            m_options.couleurLibelles.isValid() ? m_options.couleurLibelles : palette().color(QPalette::WindowText));
        const QStringList textes = libellesDessines();
        for (qsizetype groupe = 0; groupe < g.libelles.size(); ++groupe)
            p.drawText(g.libelles.at(groupe), Qt::AlignHCenter | Qt::AlignBottom, textes.at(groupe));
    } catch (const std::exception &erreur) {
        qWarning("Graphique en barres : %s", erreur.what());
    }
}
