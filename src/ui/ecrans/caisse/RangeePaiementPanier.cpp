/*
 * Lays out one payment as icon, text and remove button on a single line; the text takes the spare
 * width, which keeps the button at the right edge.
 */
#include "ui/ecrans/caisse/RangeePaiementPanier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ui/ecrans/caisse/BoutonIconePanier.h"
#include "ui/theme/Style.h"

RangeePaiementPanier::RangeePaiementPanier(QWidget *parent)
    : QWidget(parent)
    , icone(new QLabel(this))
    , texte(new QLabel(this))
    , retirer(boutonIconePanier(QStringLiteral("close"), this))
{
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(Espace::s);
    ligne->addWidget(icone);
    ligne->addWidget(texte, 1);
    ligne->addWidget(retirer);
}
