#include "ui/widgets/Carte.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/Style.h"

Carte::Carte(QWidget *parent)
    : QFrame(parent)
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("carte"));
    m_colonne->setSpacing(Espace::s);
    definirMarges(true);
}

Carte::~Carte() = default;

QVBoxLayout *Carte::colonne() const
{
    return m_colonne;
}

void Carte::definirTouchable(bool touchable)
{
    m_touchable = touchable;
    setFocusPolicy(touchable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(touchable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool Carte::touchable() const
{
    return m_touchable;
}

void Carte::definirMarges(bool marges)
{
    const int m = marges ? Espace::l : 0;
    m_colonne->setContentsMargins(m, marges ? Espace::l : Espace::xs, m, marges ? Espace::l : Espace::xs);
}

void Carte::paintEvent(QPaintEvent *)
{
    const ThemeEntreprise &t = themeCourant();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? t.primaireLisible : t.bordure, hasFocus() ? 2.0 : 1.0));
    QColor fond = t.surface;
    if (m_touchable && underMouse())
        fond = t.sombre ? fond.lighter(115) : fond.darker(102);
    p.setBrush(fond);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
}

void Carte::mouseReleaseEvent(QMouseEvent *evenement)
{
    if (m_touchable && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        Q_EMIT touchee();
    QFrame::mouseReleaseEvent(evenement);
}

void Carte::keyPressEvent(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    if (m_touchable && (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space)) {
        evenement->accept();
        Q_EMIT touchee();
        return;
    }
    QFrame::keyPressEvent(evenement);
}

void Carte::enterEvent(QEnterEvent *evenement)
{
    update();
    QFrame::enterEvent(evenement);
}

void Carte::leaveEvent(QEvent *evenement)
{
    update();
    QFrame::leaveEvent(evenement);
}
