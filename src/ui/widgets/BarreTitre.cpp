/*
 * Lays a flat back button and a stretching title in one row, with room for more buttons at the
 * end. The icon is drawn in the palette's text colour, so peindre() has to run again at each show
 * and each palette change, while the button's label comes from retranslate().
 */
#include "ui/widgets/BarreTitre.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Icones.h"
#include "ui/widgets/BoutonIcone.h"

BarreTitre::BarreTitre(QWidget *parent)
    : Traduisible(parent)
    , m_retour(new QToolButton(this))
    , m_titre(new QLabel(this))
{
    setObjectName(QStringLiteral("barreTitre"));
    m_retour->setObjectName(QStringLiteral("retour"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_retour->setAutoRaise(true);
    m_retour->setIconSize(QSize(22, 22));
    m_retour->setFixedSize(44, 44);
    QFont police = m_titre->font();
    // Relative to the inherited font: 10 points become 13.5.
    police.setPointSizeF(police.pointSizeF() * 1.35);
    police.setWeight(QFont::DemiBold);
    m_titre->setFont(police);
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(8, 6, 16, 6);
    ligne->setSpacing(8);
    ligne->addWidget(m_retour);
    ligne->addWidget(m_titre, 1);
    // The navigator is looked up at each click, so the bar can be built before it sits under one;
    // with none found the click does nothing.
    connect(m_retour, &QToolButton::clicked, this, [this] {
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->retour();
    });
}

BarreTitre::~BarreTitre() = default;

void BarreTitre::definirTitre(const QString &titre)
{
    m_titre->setText(titre);
}

void BarreTitre::ajouterAction(QWidget *action)
{
    // `action` must not be null. It goes after the title, whose stretch keeps it at the far end,
    // and after the actions added before it.
    action->setParent(this);
    layout()->addWidget(action);
}

QString BarreTitre::titre() const
{
    return m_titre->text();
}

void BarreTitre::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        peindre();
    Traduisible::changeEvent(evenement);
}

void BarreTitre::showEvent(QShowEvent *evenement)
{
    peindre();
    rafraichir();
    QFrame::showEvent(evenement);
}

void BarreTitre::peindre()
{
    m_retour->setIcon(Icones::icone(u"arrow_back", 22, palette().color(QPalette::WindowText)));
}

void BarreTitre::retranslate(const L &l)
{
    libellerBoutonIcone(m_retour, l.t(TexteCommun::retour));
}
