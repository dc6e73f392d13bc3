/*
 * Shows a page made of a translated title and empty space. The title is not known at construction:
 * retranslate() asks the stored function for it when the page is shown or the language changes.
 * The label keeps the text in both layouts, shown in the body without a bar and hidden behind the
 * bar's own title otherwise.
 */
#include "ui/ecrans/accueil/PageProvisoire.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/widgets/BarreTitre.h"

PageProvisoire::PageProvisoire(
    QString nomEcran, std::function<QString(const L &)> titre, bool avecBarre, QWidget *parent)
    : QWidget(parent)
    , m_texteTitre(std::move(titre))
    , m_barre(avecBarre ? new BarreTitre(this) : nullptr)
    , m_titre(new QLabel(this))
{
    setObjectName(nomEcran);
    m_titre->setObjectName(QStringLiteral("titrePage"));
    QFont police = m_titre->font();
    police.setPointSizeF(police.pointSizeF() * 1.8);
    police.setWeight(QFont::ExtraBold);
    m_titre->setFont(police);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    if (m_barre)
        colonne->addWidget(m_barre);
    auto *corps = new QVBoxLayout;
    corps->setContentsMargins(20, 20, 20, 20);
    if (!m_barre)
        corps->addWidget(m_titre);
    else
        m_titre->hide();
    corps->addStretch(1);
    colonne->addLayout(corps, 1);
}

PageProvisoire::~PageProvisoire() = default;

QString PageProvisoire::titre() const
{
    // Empty until a first retranslate() has found an L.
    return m_titre->text();
}

void PageProvisoire::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void PageProvisoire::showEvent(QShowEvent *evenement)
{
    retranslate();
    QWidget::showEvent(evenement);
}

void PageProvisoire::retranslate()
{
    // With no L found, or no title function to call, the texts stay as they were.
    const L *l = L::chercher(this);
    if (!l || !m_texteTitre)
        return;
    m_titre->setText(m_texteTitre(*l));
    if (m_barre)
        m_barre->definirTitre(m_titre->text());
}
