/*
 * Draws a button as a rounded cell whose colours fade when they change. definir stores the target
 * colours and starts the animation from those on screen; its ticks ask for a repaint, and
 * paintEvent mixes the two ends by the progress. When no fade runs, the targets are shown as they
 * are.
 */
#include "ui/ecrans/statistiques/CaseMois.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace
{

// Linear mix of each channel, alpha included: from 0.2 to 0.8 at t = 0.5 gives 0.5.
QColor melange(const QColor &depart, const QColor &arrivee, qreal t)
{
    const auto canal = [t](float a, float b) {
        return a + (b - a) * float(t);
    };
    const QColor a = depart.toRgb();
    const QColor b = arrivee.toRgb();
    return QColor::fromRgbF(canal(a.redF(), b.redF()),
        canal(a.greenF(), b.greenF()),
        canal(a.blueF(), b.blueF()),
        canal(a.alphaF(), b.alphaF()));
}

}

CaseMois::CaseMois(QWidget *parent)
    : QPushButton(parent)
    , m_fondu(new QVariantAnimation(this))
{
    m_fondu->setDuration(dureeFondu);
    m_fondu->setStartValue(0.0);
    m_fondu->setEndValue(1.0);
    connect(m_fondu, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setCursor(Qt::PointingHandCursor);
}

CaseMois::~CaseMois() = default;

void CaseMois::definir(const QColor &fond, const QColor &texte, bool gras)
{
    if (fond == m_fond && texte == m_texte && gras == m_gras)
        return;
    // The first colours appear without a fade, as there is nothing to start from.
    if (m_fond.isValid()) {
        // Read before the stop and before the new targets are stored: a fade from white to black
        // interrupted halfway goes on from the grey on screen, without a jump.
        m_departFond = fondAffiche();
        m_departTexte = texteAffiche();
        m_fondu->stop();
        m_fondu->start();
    }
    m_fond = fond;
    m_texte = texte;
    m_gras = gras;
    update();
}

qreal CaseMois::avancee() const
{
    return m_fondu->state() == QAbstractAnimation::Running ? m_fondu->currentValue().toReal() : 1.0;
}

QColor CaseMois::fondAffiche() const
{
    const qreal t = avancee();
    return m_departFond.isValid() && t < 1.0 ? melange(m_departFond, m_fond, t) : m_fond;
}

QColor CaseMois::texteAffiche() const
{
    const qreal t = avancee();
    return m_departTexte.isValid() && t < 1.0 ? melange(m_departTexte, m_texte, t) : m_texte;
}

bool CaseMois::gras() const
{
    return m_gras;
}

void CaseMois::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), rayon, rayon);
    p.fillPath(forme, fondAffiche());
    if (hasFocus()) {
        p.setPen(QPen(texteAffiche(), 1.5));
        p.drawPath(forme);
    }
    QFont f = font();
    f.setBold(m_gras);
    p.setFont(f);
    p.setPen(texteAffiche());
    // Leaves 2 pixels free on either side: a width of 60 cuts the text at 56.
    p.drawText(rect(), Qt::AlignCenter, QFontMetrics(f).elidedText(text(), Qt::ElideRight, width() - 4));
}
