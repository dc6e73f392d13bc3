/*
 * Builds icon-only tool buttons, with one helper setting their text so that the same call serves
 * at creation and later.
 */
#include "ui/widgets/BoutonIcone.h"

#include <QToolButton>

#include "ui/theme/Icones.h"

QToolButton *boutonIcone(
    const QString &nom, const QString &icone, const QColor &couleur, const QString &texte, QWidget *parent)
{
    auto *bouton = new QToolButton(parent);
    libellerBoutonIcone(bouton, texte);
    bouton->setObjectName(nom);
    // The colour is handed over once, at creation; nothing here renews the icon afterwards.
    bouton->setIcon(Icones::icone(icone, 22, couleur));
    bouton->setIconSize(QSize(22, 22));
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

void libellerBoutonIcone(QAbstractButton *bouton, const QString &texte)
{
    bouton->setToolTip(texte);
    bouton->setAccessibleName(texte);
}
