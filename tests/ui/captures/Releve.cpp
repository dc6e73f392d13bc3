/*
 * Collects the texts a window draws by rendering it onto a paint device without pixels. The device
 * hands painters an engine that ignores shapes and images and records text items, while an event
 * filter on the application notes which widget is about to paint, so that each text is stored with
 * its widget. The filter lives just as long as the rendering, and the recorded list is returned by
 * value because device and engine end with the call.
 */
#include "Releve.h"

#include <QApplication>
#include <QEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <climits>

namespace
{

// Keeps text items with the widget being painted; every other drawing is dropped. All features are claimed so that
// the painter hands text over as text (not as paths) with its transform in the state.
class MoteurReleve final : public QPaintEngine
{
public:
    MoteurReleve()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override
    {
        // A painter becomes active only if its engine's begin() succeeds, so this must be true
        // even though there is nothing to set up.
        return true;
    }
    bool end() override
    {
        return true;
    }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { }
    void drawRects(const QRectF *, int) override { }
    void drawRects(const QRect *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawLines(const QLine *, int) override { }
    void drawEllipse(const QRectF &) override { }
    void drawEllipse(const QRect &) override { }
    void drawPoints(const QPointF *, int) override { }
    void drawPoints(const QPoint *, int) override { }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // `p` lies on the baseline, so the top is the ascent above it: at (10, 50) with ascent 12,
        // descent 3 and width 40 the zone is (10, 38), 40 by 15. The painter's transform then
        // moves it to window coordinates; a shift of (100, 200) gives (110, 238).
        const QRectF zone(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        textes.append(TexteDessine{ item.text(), state->transform().mapRect(zone), widget });
    }
    [[nodiscard]] Type type() const override
    {
        return QPaintEngine::User;
    }

    QList<TexteDessine> textes;
    QPointer<QWidget> widget;
};

// Stands in for the screen: it reports the size and resolution of the widget it is modelled on, so
// that fonts measure as they do there.
class SurfaceReleve final : public QPaintDevice
{
public:
    explicit SurfaceReleve(const QWidget *modele)
        : m_largeur(modele->width())
        , m_hauteur(modele->height())
        , m_dpiX(modele->logicalDpiX())
        , m_dpiY(modele->logicalDpiY())
    {
    }
    ~SurfaceReleve() override = default;
    SurfaceReleve(const SurfaceReleve &) = delete;
    SurfaceReleve &operator=(const SurfaceReleve &) = delete;

    [[nodiscard]] QPaintEngine *paintEngine() const override
    {
        return &m_moteur;
    }
    MoteurReleve &moteur()
    {
        return m_moteur;
    }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metrique) const override
    {
        switch (metrique) {
        case PdmWidth:
            return m_largeur;
        case PdmHeight:
            return m_hauteur;
        case PdmWidthMM:
            // An inch is 25.4 mm, kept in integers as 254 / 10: 960 pixels at 96 dpi give 254 mm.
            return m_largeur * 254 / (10 * m_dpiX);
        case PdmHeightMM:
            return m_hauteur * 254 / (10 * m_dpiY);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            // A ratio of 1 keeps device coordinates equal to the window's logical ones, in which
            // the zones are recorded.
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_largeur;
    int m_hauteur;
    int m_dpiX;
    int m_dpiY;
    // Mutable because paintEngine() is const in the base class yet must return an engine that
    // painting changes.
    mutable MoteurReleve m_moteur;
};

// Tells the engine which widget paints: each widget's paint event reaches the application's filters first.
class Peintre final : public QObject
{
public:
    explicit Peintre(MoteurReleve &moteur)
        : m_moteur(moteur)
    {
        qApp->installEventFilter(this);
    }
    ~Peintre() override
    {
        qApp->removeEventFilter(this);
    }
    Peintre(const Peintre &) = delete;
    Peintre &operator=(const Peintre &) = delete;

    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // The widget stays set until the next paint event, so texts drawn in between are credited
        // to it.
        if (evenement->type() == QEvent::Paint && objet->isWidgetType())
            m_moteur.widget = static_cast<QWidget *>(objet);
        // The event must go on to its widget; filtering it out would leave nothing painted.
        return false;
    }

private:
    MoteurReleve &m_moteur;
};

}

QList<TexteDessine> releverTextes(QWidget *fenetre)
{
    SurfaceReleve surface(fenetre);
    {
        // The inner scope removes the filter as soon as the rendering is over.
        const Peintre peintre(surface.moteur());
        fenetre->render(&surface, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return surface.moteur().textes;
}
