/*
 * Adds a busy state and Return handling to QAbstractButton; the state is held by the Rotation
 * alone, so a turning spinner and refused input go together.
 */
#include "ui/widgets/BoutonOccupable.h"

#include <QKeyEvent>

#include "ui/widgets/Dessin.h"

BoutonOccupable::BoutonOccupable(QWidget *parent)
    : QAbstractButton(parent)
    , m_rotation(new Rotation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

BoutonOccupable::~BoutonOccupable() = default;

void BoutonOccupable::definirOccupe(bool occupe)
{
    m_rotation->definirActive(occupe);
}

bool BoutonOccupable::occupe() const
{
    return m_rotation->active();
}

int BoutonOccupable::angleRoue() const
{
    return m_rotation->angle();
}

void BoutonOccupable::keyPressEvent(QKeyEvent *evenement)
{
    // Accepting the key keeps it from travelling up to the parent widget while the action runs.
    if (occupe()) {
        evenement->accept();
        return;
    }
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        evenement->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(evenement);
}

void BoutonOccupable::mousePressEvent(QMouseEvent *evenement)
{
    // Without a press the button never goes down, so the release that follows emits no click.
    if (occupe())
        return;
    QAbstractButton::mousePressEvent(evenement);
}
