/*
 * Shows a framed notice made of a bold title over a smaller explanation, both wrapping. The
 * constructor sets up looks and layout but leaves the labels empty; their text comes in through
 * retranslate().
 */
#include "ui/widgets/BandeauAnalyse.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/L.h"

BandeauAnalyse::BandeauAnalyse(QWidget *parent)
    : Traduisible(parent)
    , m_titre(new QLabel(this))
    , m_explication(new QLabel(this))
{
    setObjectName(QStringLiteral("bandeauAnalyse"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_explication->setObjectName(QStringLiteral("explication"));
    // The frame is styled by object name because QLabel is itself a QFrame: a plain QFrame
    // selector would draw the border round both labels too.
    setStyleSheet(
        QStringLiteral("#bandeauAnalyse { background: #FEF3C7; border: 1px solid #F59E0B; border-radius: 12px; }"
                       " QLabel { color: #78350F; background: transparent; }"));
    QFont gras = m_titre->font();
    gras.setBold(true);
    m_titre->setFont(gras);
    QFont petit = m_explication->font();
    petit.setPointSizeF(petit.pointSizeF() * 0.9);
    m_explication->setFont(petit);
    m_titre->setWordWrap(true);
    m_explication->setWordWrap(true);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(14, 12, 14, 12);
    disposition->setSpacing(4);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_explication);
    // Maximum makes the hinted height a ceiling, so spare height in the parent's layout goes
    // elsewhere.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

BandeauAnalyse::~BandeauAnalyse() = default;

void BandeauAnalyse::retranslate(const L &l)
{
    m_titre->setText(l.analyseTitre());
    m_explication->setText(l.analyseExplication());
}

void BandeauAnalyse::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QFrame::showEvent(evenement);
}
