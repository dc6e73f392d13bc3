/*
 * Shrinks a font until a text fits a width, and offers a label that paints itself that way. The
 * label measures its current text, font and width at each paint, so nothing has to be refreshed
 * when they change; what still does not fit at the smallest size is elided.
 */
#include "ui/widgets/graphiques/TexteAjuste.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace
{

qreal taille(const QFont &f)
{
    return f.pointSizeF() > 0 ? f.pointSizeF() : qreal(f.pixelSize());
}

void definirTaille(QFont &f, qreal t, bool enPoints)
{
    if (enPoints)
        f.setPointSizeF(t);
    else
        f.setPixelSize(std::max(1, qRound(t)));
}

}

QFont policeAjustee(const QFont &police, const QString &texte, qreal largeur, qreal plancher)
{
    QFont f = police;
    const bool enPoints = police.pointSizeF() > 0;
    const qreal depart = taille(police);
    const qreal minimum = std::max(1.0, depart * plancher);
    // Font sizes round, so one guess may stay a little too wide: a few tries at most.
    for (int essai = 0; essai < 8; ++essai) {
        const qreal naturelle = QFontMetricsF(f).horizontalAdvance(texte);
        if (naturelle <= largeur || taille(f) <= minimum)
            break;
        // The size is scaled by the missing width, with 3% to spare for rounding: 12 points for a
        // text 150 wide in 100 become 7.76, unless the floor is higher.
        definirTaille(f, std::max(minimum, taille(f) * largeur / naturelle * 0.97), enPoints);
    }
    return f;
}

LibelleAjuste::LibelleAjuste(QWidget *parent)
    : QLabel(parent)
{
    // The text's width must not drive the layout, or the label would never be narrow enough to
    // shrink.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

LibelleAjuste::~LibelleAjuste() = default;

QFont LibelleAjuste::policeDessinee() const
{
    return policeAjustee(font(), text(), contentsRect().width());
}

bool LibelleAjuste::coupe() const
{
    return QFontMetricsF(policeDessinee()).horizontalAdvance(text()) > contentsRect().width();
}

QSize LibelleAjuste::minimumSizeHint() const
{
    return { 0, QLabel::minimumSizeHint().height() };
}

void LibelleAjuste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect zone = contentsRect();
    const QFont f = policeDessinee();
    p.setFont(f);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(zone,
        int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
        QFontMetricsF(f).elidedText(text(), Qt::ElideRight, zone.width()));
}
