/*
 * Places items in rows and reports the height those rows need. One routine, placer, serves both
 * for measuring and for moving the items, so the two cannot disagree. setGeometry remembers the
 * width received, and minimumSize turns it into a height, which takes a second layout pass when
 * the height changes.
 */
#include "ui/widgets/DispositionFlux.h"

#include <QWidget>

DispositionFlux::DispositionFlux(QWidget *parent, int espacement)
    : QLayout(parent)
    , m_espacement(espacement)
{
    setContentsMargins(0, 0, 0, 0);
}

// A layout owns its items, and QLayout leaves their deletion to the subclass.
DispositionFlux::~DispositionFlux()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DispositionFlux::addItem(QLayoutItem *item)
{
    m_elements.append(item);
}

int DispositionFlux::count() const
{
    return static_cast<int>(m_elements.size());
}

QLayoutItem *DispositionFlux::itemAt(int index) const
{
    // value() gives a null pointer for an index out of range, which Qt relies on to end its loops
    // over items.
    return m_elements.value(index);
}

QLayoutItem *DispositionFlux::takeAt(int index)
{
    if (index < 0 || index >= m_elements.size())
        return nullptr;
    return m_elements.takeAt(index);
}

Qt::Orientations DispositionFlux::expandingDirections() const
{
    return {};
}

bool DispositionFlux::hasHeightForWidth() const
{
    // Stays false although heightForWidth works: the height is passed to the parent through
    // minimumSize instead.
    return false;
}

int DispositionFlux::heightForWidth(int largeur) const
{
    return placer(QRect(0, 0, largeur, 0), false);
}

QSize DispositionFlux::minimumSize() const
{
    QSize taille;
    for (const QLayoutItem *item : m_elements)
        taille = taille.expandedTo(item->minimumSize());
    const QMargins marges = contentsMargins();
    taille += QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
    if (m_largeur > 0)
        taille.setHeight(qMax(taille.height(), heightForWidth(m_largeur)));
    return taille;
}

QSize DispositionFlux::sizeHint() const
{
    return minimumSize();
}

void DispositionFlux::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    placer(rect, true);
    // Acting only on a new width keeps invalidation from looping. On the first pass avant is -1,
    // so the parent is always asked again.
    if (rect.width() != m_largeur) {
        const int avant = m_largeur > 0 ? heightForWidth(m_largeur) : -1;
        m_largeur = rect.width();
        // A new number of rows: the parent lays itself out again with the new minimum height.
        if (heightForWidth(m_largeur) != avant)
            invalidate();
    }
}

// Returns the total height, margins included. With width 100, spacing 8 and items 40, 40 and 30
// wide by 20 high, the third would end at 126, so it wraps to y 28 and the result is 48.
int DispositionFlux::placer(const QRect &rect, bool appliquer) const
{
    const QRect zone = rect.marginsRemoved(contentsMargins());
    int x = zone.x();
    int y = zone.y();
    int hauteurRangee = 0;
    for (QLayoutItem *item : m_elements) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize taille = item->sizeHint();
        // The first item of a row never wraps, even when too wide; its width is cut to the zone
        // below. QRect::right() is one less than the true edge, hence the + 1.
        if (x > zone.x() && x + taille.width() > zone.right() + 1) {
            x = zone.x();
            y += hauteurRangee + m_espacement;
            hauteurRangee = 0;
        }
        if (appliquer)
            item->setGeometry(QRect(QPoint(x, y), QSize(qMin(taille.width(), zone.width()), taille.height())));
        x += taille.width() + m_espacement;
        hauteurRangee = qMax(hauteurRangee, taille.height());
    }
    return y + hauteurRangee - rect.y() + contentsMargins().bottom();
}
