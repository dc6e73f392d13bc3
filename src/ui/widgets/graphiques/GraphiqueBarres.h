#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

// One series of rods: one value per group, drawn in the series' colours.
struct SerieBarres {
    // One colour fills the rod; several make a gradient from the rod's bottom to its top, evenly spaced.
    QList<QColor> couleurs;
    // Minor units, one per group; a missing value counts 0, a value at or below 0 draws no rod.
    QList<qint64> valeurs;
};

// What the chart shows: one group per label, one rod per series in each group, in series order.
struct DonneesBarres {
    QStringList libelles;
    QList<SerieBarres> series;
};

// What differs between the charts that use the widget.
struct OptionsBarres {
    // The axis runs from 0 to the highest value times this factor (1 when every value is 0).
    qreal facteurSommet = 1.0;
    qreal largeurTige = 18;
    qreal rayon = 6;
    // False: square bottom corners, only the top ones rounded.
    bool coinsBasArrondis = true;
    // Between two rods of one group.
    qreal ecartTiges = 3;
    int hauteur = 150;
    // The group labels; invalid takes the palette's text colour.
    QColor couleurLibelles;
};

struct GeometrieBarres {
    double sommet = 1;
    // Per group, one rectangle per series (empty when the rod has no height).
    QList<QList<QRectF>> tiges;
    // Per group, where its label is centred.
    QList<QRectF> libelles;
};

// Where the rods and labels go in `zone`, the bottom `hauteurLibelles` being kept for the labels. Groups share
// the width evenly, each centred in its share; rods narrow only when a group would not fit its share.
GeometrieBarres rectanglesBarres(
    const DonneesBarres &donnees, const OptionsBarres &options, const QRectF &zone, qreal hauteurLibelles);

// A bar chart with labels under the groups; no axis, grid, border or tooltip.
class GraphiqueBarres final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GraphiqueBarres)

public:
    explicit GraphiqueBarres(OptionsBarres options, QWidget *parent = nullptr);
    ~GraphiqueBarres() override;

    void setDonnees(DonneesBarres donnees);
    void setOptions(OptionsBarres options);
    [[nodiscard]] const DonneesBarres &donnees() const;
    [[nodiscard]] const OptionsBarres &options() const;
    [[nodiscard]] GeometrieBarres geometrie() const;
    // The group labels as drawn at the current width: in a font shrunk so that the longest fits its share, cut
    // with an ellipsis only past that.
    [[nodiscard]] QStringList libellesDessines() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    [[nodiscard]] QFont policeLibelles() const;
    [[nodiscard]] QFont policeLibellesDessinee() const;
    [[nodiscard]] qreal hauteurLibelles() const;

    DonneesBarres m_donnees;
    OptionsBarres m_options;
};
