/*
 * Shows one child page at a time and positions it by hand, without a layout: a new page, limit or
 * size ends in placer.
 */
#include "ui/ecrans/accueil/CadrePage.h"

CadrePage::CadrePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cadrePage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CadrePage::~CadrePage() = default;

void CadrePage::definirPage(QWidget *page)
{
    if (page == m_page)
        return;
    delete m_page;
    m_page = page;
    if (m_page) {
        m_page->setParent(this);
        placer();
        m_page->show();
    }
}

QWidget *CadrePage::page() const
{
    return m_page;
}

QWidget *CadrePage::detacher()
{
    QWidget *page = m_page;
    // Forgotten here first, so the next definirPage doesn't delete it.
    m_page = nullptr;
    if (page)
        page->hide();
    return page;
}

void CadrePage::limiter(int largeurMax)
{
    m_largeurMax = largeurMax;
    placer();
}

void CadrePage::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    placer();
}

void CadrePage::placer()
{
    if (!m_page)
        return;
    const int largeur = m_largeurMax > 0 ? qMin(width(), m_largeurMax) : width();
    // With a width of 1400 and a limit of 1100, the page starts at x = 150.
    m_page->setGeometry((width() - largeur) / 2, 0, largeur, height());
}
