#include "ui/widgets/RangeeEmpilable.h"

#include <QBoxLayout>
#include <QEvent>

RangeeEmpilable::RangeeEmpilable(QWidget *parent)
    : QWidget(parent)
    , m_boite(std::make_unique<QBoxLayout>(QBoxLayout::LeftToRight))
{
    m_boite->setContentsMargins(0, 0, 0, 0);
    QSizePolicy politique = sizePolicy();
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

RangeeEmpilable::~RangeeEmpilable() = default;

void RangeeEmpilable::definirEspacement(int espacement)
{
    m_boite->setSpacing(espacement);
}

void RangeeEmpilable::ajouter(QWidget *element, int etirement, Qt::Alignment alignement)
{
    element->setParent(this);
    m_boite->addWidget(element, etirement, alignement);
}

void RangeeEmpilable::ajouterEtirement()
{
    m_boite->addStretch(1);
}

bool RangeeEmpilable::empilee() const
{
    return m_boite->direction() == QBoxLayout::TopToBottom;
}

QList<QLayoutItem *> RangeeEmpilable::montres() const
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < m_boite->count(); ++i) {
        QLayoutItem *item = m_boite->itemAt(i);
        if (item->widget() && !item->isEmpty())
            items.append(item);
    }
    return items;
}

int RangeeEmpilable::largeurEnLigne() const
{
    int largeur = 0;
    for (const QLayoutItem *item : montres())
        largeur += (largeur > 0 ? m_boite->spacing() : 0) + item->sizeHint().width();
    const QMargins marges = m_boite->contentsMargins();
    return largeur + marges.left() + marges.right();
}

int RangeeEmpilable::hauteurMesuree(int largeur, bool empiler) const
{
    const QMargins marges = m_boite->contentsMargins();
    const int interieur = largeur - marges.left() - marges.right();
    int hauteur = 0;
    bool premier = true;
    for (const QLayoutItem *item : montres()) {
        const QSize voulue = item->sizeHint();
        int cellule = voulue.width();
        if (empiler)
            cellule = (item->alignment() & Qt::AlignHorizontal_Mask) ? qMin(voulue.width(), interieur) : interieur;
        const int h = item->hasHeightForWidth() ? item->heightForWidth(cellule) : voulue.height();
        if (empiler)
            hauteur += (premier ? 0 : m_boite->spacing()) + h;
        else
            hauteur = qMax(hauteur, h);
        premier = false;
    }
    return hauteur + marges.top() + marges.bottom();
}

QSize RangeeEmpilable::sizeHint() const
{
    const int largeur = largeurEnLigne();
    return { largeur, heightForWidth(largeur) };
}

QSize RangeeEmpilable::minimumSizeHint() const
{
    // Stacked: as wide as the widest item's minimum.
    int largeur = 0;
    for (const QLayoutItem *item : montres())
        largeur = qMax(largeur, item->minimumSize().width());
    const QMargins marges = m_boite->contentsMargins();
    largeur += marges.left() + marges.right();
    // The height is the arrangement's in place: a row in a line must not reserve the stack's height (a scroll area
    // would leave that much blank under its page).
    return { largeur, heightForWidth(empilee() ? largeur : qMax(largeur, largeurEnLigne())) };
}

bool RangeeEmpilable::hasHeightForWidth() const
{
    return true;
}

int RangeeEmpilable::heightForWidth(int largeur) const
{
    const bool empiler = largeur < largeurEnLigne();
    // The arrangement in place is the layout's own to measure; the other one is measured from the items.
    if (empiler == empilee())
        return m_boite->hasHeightForWidth() ? m_boite->heightForWidth(largeur) : m_boite->sizeHint().height();
    return hauteurMesuree(largeur, empiler);
}

bool RangeeEmpilable::event(QEvent *evenement)
{
    // A label, a font or a shown or hidden item changed the items' widths: the row chooses again and its parent
    // gives it its new height.
    if (evenement->type() == QEvent::LayoutRequest || evenement->type() == QEvent::FontChange) {
        m_boite->invalidate();
        disposer();
        placer();
        updateGeometry();
    }
    // Items shown, hidden or relabelled while the row was not are placed when it shows: no layout request reached
    // it meanwhile, and the box would keep the shares it gave at the same size before.
    if (evenement->type() == QEvent::Show) {
        m_boite->invalidate();
        disposer();
        placer();
    }
    return QWidget::event(evenement);
}

void RangeeEmpilable::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    disposer();
    placer();
}

void RangeeEmpilable::disposer()
{
    const auto direction = width() < largeurEnLigne() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (direction == m_boite->direction())
        return;
    m_boite->setDirection(direction);
    updateGeometry();
}

void RangeeEmpilable::placer()
{
    m_boite->setGeometry(rect());
}
