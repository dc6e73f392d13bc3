#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

// One section of the ring and its legend row.
struct PartAnneau {
    QString libelle;
    // Minor units; a value at or below 0 has a legend row but no section.
    qint64 valeur = 0;
    QColor couleur;
};

// What the ring shows. The texts come formatted and translated from the screen.
struct DonneesAnneau {
    QList<PartAnneau> parts;
    // In the hole, bold and shrunk to fit, above the smaller second line; empty texts draw nothing.
    QString texteCentre;
    QString sousTexteCentre;
    // Drawn alone, in place of ring and legend, when the values add up to 0.
    QString texteVide;
};

// What differs between the rings that use the widget.
struct OptionsAnneau {
    // Side of the square the ring is drawn in, left of the legend.
    qreal boite = 130;
    qreal epaisseur = 22;
    qreal rayonTrou = 40;
    // Width of the straight gap between two sections.
    qreal ecart = 2;
    // Legend marker: a dot, or a square with corners of radius 3.
    bool marqueurRond = false;
    // The share at the right end of the row, or after the label and " · " on one elided line.
    bool partEnColonne = true;
    // Invalid colours take the palette's text colours.
    QColor couleurTexte;
    QColor couleurTexteSecondaire;
};

// Angles in degrees, clockwise from twelve o'clock.
struct SegmentAnneau {
    qsizetype part = 0; // index in the parts given
    double debut = 0;
    double etendue = 0;
};

struct GeometrieAnneau {
    // Sum of every value, saturated; shares are taken of it.
    qint64 total = 0;
    // One per part with a value above 0, sized by its share of the positive values, in part order.
    QList<SegmentAnneau> segments;
    // Whole percentage per part; empty when the total is 0.
    QList<qint64> pourcents;
};

GeometrieAnneau segmentsAnneau(const QList<PartAnneau> &parts);

// round(100 × valeur ÷ total) as a real division, half away from zero; 0 for a total of 0. Exact for any values.
qint64 partEnPourcent(qint64 valeur, qint64 total);

// The entries above 0, largest first (equal amounts keep their order), the first `nombre` coloured by position
// from `couleurs`, then `autres` carrying the sum of the rest when it is above 0.
QList<PartAnneau> partsPrincipales(const QList<std::pair<QString, qint64>> &entrees,
    qsizetype nombre,
    const QList<QColor> &couleurs,
    PartAnneau autres);

// A ring of sections with a legend at its right; no labels on the sections, no tooltip.
class GraphiqueAnneau final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GraphiqueAnneau)

public:
    explicit GraphiqueAnneau(OptionsAnneau options, QWidget *parent = nullptr);
    ~GraphiqueAnneau() override;

    void setDonnees(DonneesAnneau donnees);
    void setOptions(OptionsAnneau options);
    [[nodiscard]] const DonneesAnneau &donnees() const;
    [[nodiscard]] const OptionsAnneau &options() const;
    [[nodiscard]] GeometrieAnneau geometrie() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    [[nodiscard]] qreal hauteurLigne() const;
    void dessinerAnneau(QPainter &p, const GeometrieAnneau &g, const QRectF &boite) const;
    void dessinerCentre(QPainter &p, const QRectF &boite) const;
    void dessinerLegende(QPainter &p, const GeometrieAnneau &g, const QRectF &zone) const;
    [[nodiscard]] QColor couleurTexte() const;
    [[nodiscard]] QColor couleurTexteSecondaire() const;

    DonneesAnneau m_donnees;
    OptionsAnneau m_options;
};
