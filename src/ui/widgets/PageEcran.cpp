/*
 * Builds a page as an optional title bar above a body whose widgets stand in one column. The body
 * sits either directly in the page or inside a scroll area, and derived classes fill it through
 * ajouter in both cases. Each show calls rafraichir before the base handler.
 */
#include "ui/widgets/PageEcran.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BarreTitre.h"

// A scrolling body is created without a parent, because the scroll area takes ownership of it in
// setWidget below.
PageEcran::PageEcran(QWidget *parent, Barre barre, Corps corps)
    : Traduisible(parent)
    , m_barre(barre == Barre::Avec ? new BarreTitre(this) : nullptr)
    , m_contenu(new QWidget(corps == Corps::Fixe ? this : nullptr))
    , m_colonne(new QVBoxLayout(m_contenu))
{
    m_contenu->setObjectName(QStringLiteral("contenuPage"));
    m_colonne->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::xl);
    m_colonne->setSpacing(Espace::m);
    // A scrolling body keeps its content at the top; a fixed one gives the room to what stretches in it.
    if (corps == Corps::Defilant)
        m_colonne->addStretch(1);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (m_barre)
        disposition->addWidget(m_barre);
    if (corps == Corps::Fixe) {
        disposition->addWidget(m_contenu, 1);
        return;
    }
    auto *defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilementPage"));
    // The body follows the size of the viewport, which gives the trailing stretch the height left
    // under a short content.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(m_contenu);
    disposition->addWidget(defilement, 1);
}

PageEcran::~PageEcran() = default;

BarreTitre *PageEcran::barre() const
{
    return m_barre;
}

void PageEcran::definirTitre(const QString &titre)
{
    if (m_barre)
        m_barre->definirTitre(titre);
}

QVBoxLayout *PageEcran::colonne() const
{
    return m_colonne;
}

void PageEcran::ajouter(QWidget *widget, int etirement)
{
    // A spacer in last place counts as the trailing stretch, and the widget goes in before it:
    // with two widgets and the stretch, count is 3 and the new index is 2. Without one, the widget
    // goes at the end.
    const bool avecRessort = m_colonne->count() > 0 && m_colonne->itemAt(m_colonne->count() - 1)->spacerItem();
    m_colonne->insertWidget(avecRessort ? m_colonne->count() - 1 : m_colonne->count(), widget, etirement);
    // A widget that stretches takes the room the trailing stretch would otherwise share with it.
    if (avecRessort && etirement > 0)
        m_colonne->setStretch(m_colonne->count() - 1, 0);
}

void PageEcran::reserverBas(int hauteur)
{
    // The height replaces the bottom margin instead of adding to it, so repeated calls do not pile
    // up.
    const QMargins marges = m_colonne->contentsMargins();
    m_colonne->setContentsMargins(marges.left(), marges.top(), marges.right(), hauteur);
}

void PageEcran::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}
