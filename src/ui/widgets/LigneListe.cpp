/*
 * Holds one row's content and turns mouse and keyboard input into touchee. PeintureLigne computes
 * the height for a width and paints the row; this widget adds the clipping inside a card and the
 * veil while pressed. The event handlers keep m_enfonce up to date and ask for a repaint, and
 * paintEvent reads hover, focus and enabled state afresh each time.
 */
#include "ui/widgets/LigneListe.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/Style.h"

LigneListe::LigneListe(ContenuLigne contenu, QWidget *parent)
    : QWidget(parent)
    , m_contenu(std::move(contenu))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_contenu.titre);
}

LigneListe::~LigneListe() = default;

const ContenuLigne &LigneListe::contenu() const
{
    return m_contenu;
}

void LigneListe::definirContenu(const ContenuLigne &contenu)
{
    // Equal content costs neither a layout pass nor a repaint.
    if (contenu == m_contenu)
        return;
    m_contenu = contenu;
    setAccessibleName(contenu.titre);
    setAccessibleDescription(contenu.sousTitre);
    // The height depends on the content, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize LigneListe::sizeHint() const
{
    // The height is the one needed at the preferred width of 320; the layout gets the height for
    // the real width from heightForWidth.
    return { 320, PeintureLigne::hauteur(font(), m_contenu, 320) };
}

QSize LigneListe::minimumSizeHint() const
{
    return { 160, PeintureLigne::hauteur(font(), m_contenu, 160) };
}

// Texts that do not fit the width wrap, so the row grows taller as it narrows.
bool LigneListe::hasHeightForWidth() const
{
    return true;
}

int LigneListe::heightForWidth(int largeur) const
{
    return PeintureLigne::hauteur(font(), m_contenu, largeur);
}

void LigneListe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Inside a card, the highlight covers the whole row but keeps within the card's rounded corners.
    if (QWidget *carte = parentWidget(); carte && carte->inherits("Carte")) {
        QPainterPath forme;
        // The card's rectangle, one pixel in on each side, moved into this row's coordinates. For
        // a row at (0, 60) in a card of 300 by 200, it starts at (1, -59) and measures 298 by 198.
        const QRectF cadre = QRectF(carte->rect()).adjusted(1, 1, -1, -1).translated(-pos());
        forme.addRoundedRect(cadre, Rayon::carte - 1, Rayon::carte - 1);
        p.setClipPath(forme);
    }
    // Painted before the content, so that the veil lies under the texts. An alpha of 22 out of 255
    // is about 9 %.
    if (m_enfonce && isEnabled()) {
        QColor voile = themeCourant().texte;
        voile.setAlpha(22);
        p.fillRect(rect(), voile);
    }
    PeintureLigne::peindre(p, rect(), font(), m_contenu, underMouse(), hasFocus(), isEnabled());
}

void LigneListe::mousePressEvent(QMouseEvent *evenement)
{
    if (evenement->button() == Qt::LeftButton) {
        m_enfonce = true;
        update();
    }
    QWidget::mousePressEvent(evenement);
}

void LigneListe::mouseReleaseEvent(QMouseEvent *evenement)
{
    m_enfonce = false;
    update();
    // Releasing outside the row drops the click.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        Q_EMIT touchee();
    QWidget::mouseReleaseEvent(evenement);
}

void LigneListe::keyPressEvent(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    // Key_Enter is the keypad's key. Other keys go to the base class, which leaves them to the
    // parent.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) {
        evenement->accept();
        Q_EMIT touchee();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void LigneListe::enterEvent(QEnterEvent *evenement)
{
    update();
    QWidget::enterEvent(evenement);
}

void LigneListe::leaveEvent(QEvent *evenement)
{
    m_enfonce = false;
    update();
    QWidget::leaveEvent(evenement);
}

void LigneListe::focusInEvent(QFocusEvent *evenement)
{
    update();
    QWidget::focusInEvent(evenement);
}

void LigneListe::focusOutEvent(QFocusEvent *evenement)
{
    update();
    QWidget::focusOutEvent(evenement);
}
