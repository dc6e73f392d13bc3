/*
 * Stacks a title bar over a body given by the caller. The title is not set in the constructor:
 * retranslate gets it by calling the stored function, and showEvent asks for a refresh.
 */
#include "ui/widgets/PageTitree.h"

#include <QEvent>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/widgets/BarreTitre.h"

PageTitree::PageTitree(std::function<QString(const L &)> titre, QWidget *corps, QWidget *parent)
    : Traduisible(parent)
    , m_texteTitre(std::move(titre))
    , m_barre(new BarreTitre(this))
    , m_corps(corps)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(m_barre);
    // The layout makes the page the body's parent, so the page then owns it.
    colonne->addWidget(m_corps, 1);
}

PageTitree::~PageTitree() = default;

QWidget *PageTitree::corps() const
{
    return m_corps;
}

void PageTitree::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}

void PageTitree::retranslate(const L &l)
{
    // Calling an empty std::function would throw; without one the bar's title is left alone.
    if (m_texteTitre)
        m_barre->definirTitre(m_texteTitre(l));
}
