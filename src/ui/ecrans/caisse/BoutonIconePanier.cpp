/*
 * Makes cart buttons in two steps: a new button only stores its icon's name in a property, and
 * shows no icon until it is tinted.
 */
#include "ui/ecrans/caisse/BoutonIconePanier.h"

#include <QToolButton>

#include "ui/theme/Icones.h"

QToolButton *boutonIconePanier(const QString &icone, QWidget *parent)
{
    auto *bouton = new QToolButton(parent);
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setIconSize(QSize(22, 22));
    bouton->setProperty("icone", icone);
    return bouton;
}

void teinterIconePanier(QToolButton *bouton, const QColor &couleur)
{
    bouton->setIcon(Icones::icone(bouton->property("icone").toString(), 22, couleur));
}
