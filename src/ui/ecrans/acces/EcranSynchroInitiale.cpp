/*
 * Shows a turning arc above a centred sentence, with no input and no result. The wheel runs on a
 * timer obtained from the registry's clock and repaints itself, independently of the page, which
 * only refreshes its text when shown.
 */
#include "ui/ecrans/acces/EcranSynchroInitiale.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

#include "l10n/L.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/etat/Fournisseurs.h"

// The timer gets this widget as parent and starts in the constructor, so the wheel needs no call
// from the page.
class EcranSynchroInitiale::Roue final : public QWidget
{
public:
    Roue(const Horloge &horloge, QWidget *parent)
        : QWidget(parent)
        , m_minuterie(horloge.minuteur(this))
    {
        setObjectName(QStringLiteral("progression"));
        setFixedSize(44, 44);
        m_minuterie->setObjectName(QStringLiteral("minuterieRoue"));
        connect(m_minuterie, &Minuteur::ecoule, this, [this] {
            // Each 16 ms tick adds 6 degrees, so a turn takes 60 ticks, about 960 ms. The modulo
            // keeps the angle between 0 and 354.
            m_angle = (m_angle + 6) % 360;
            update();
        });
        m_minuterie->demarrer(std::chrono::milliseconds(16), true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise, so the minus sign makes the
        // wheel turn clockwise. The span of 270 * 16 = 4320 leaves a quarter open. The 4-pixel
        // inset keeps the pen, 2 pixels either side of the line, inside the widget.
        p.drawArc(QRectF(4, 4, 36, 36), -m_angle * 16, 270 * 16);
    }

private:
    Minuteur *const m_minuterie;
    int m_angle = 0;
};

EcranSynchroInitiale::EcranSynchroInitiale(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_roue(new Roue(fournisseurs.horlogeProvider(), this))
    , m_libelle(new QLabel(this))
{
    setObjectName(QStringLiteral("synchroInitiale"));
    m_libelle->setObjectName(QStringLiteral("libelle"));
    m_libelle->setAlignment(Qt::AlignCenter);
    m_libelle->setWordWrap(true);
    auto *colonne = new QVBoxLayout(this);
    colonne->setSpacing(18);
    colonne->addStretch(1);
    colonne->addWidget(m_roue, 0, Qt::AlignHCenter);
    colonne->addWidget(m_libelle);
    colonne->addStretch(1);
}

EcranSynchroInitiale::~EcranSynchroInitiale() = default;

void EcranSynchroInitiale::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}

void EcranSynchroInitiale::retranslate(const L &l)
{
    m_libelle->setText(l.premiereSynchronisation());
}
