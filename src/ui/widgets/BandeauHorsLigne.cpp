/*
 * Follows two live values, the connection and the count of waiting operations, and turns them into
 * a band that is either hidden or shows one sentence. A change of either value, a retranslation
 * and a show event all lead to actualiser(), which reads both values afresh, so no copy of them is
 * kept here.
 */
#include "ui/widgets/BandeauHorsLigne.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "l10n/L.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"

BandeauHorsLigne::BandeauHorsLigne(
    FournisseurVivant<bool> *connecte, FournisseurVivant<qint64> *enAttente, QWidget *parent)
    : Traduisible(parent)
    , m_connecte(connecte)
    , m_enAttente(enAttente)
    , m_icone(new QLabel(this))
    , m_texte(new QLabel(this))
{
    setObjectName(QStringLiteral("bandeauHorsLigne"));
    m_texte->setObjectName(QStringLiteral("texteHorsLigne"));
    const CouleursEtat &ambre = themeCourant().avertissement;
    setStyleSheet(QStringLiteral("#bandeauHorsLigne { background: %1; } QLabel { color: %2; }")
                      .arg(css(ambre.couleur), css(ambre.surCouleur)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_icone->setPixmap(Icones::pixmap(u"cloud_off", 18, ambre.surCouleur, devicePixelRatioF()));
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(16, 8, 16, 8);
    disposition->setSpacing(8);
    disposition->addWidget(m_icone);
    disposition->addWidget(m_texte, 1);
    connect(m_connecte, &SignalChangement::change, this, &BandeauHorsLigne::actualiser);
    connect(m_enAttente, &SignalChangement::change, this, &BandeauHorsLigne::actualiser);
    // Without this first call the band would keep a widget's default visibility until a signal or
    // a show event came.
    actualiser();
}

BandeauHorsLigne::~BandeauHorsLigne() = default;

// Tests isHidden() rather than isVisible(), so the text is still given when only a parent is off
// screen.
QString BandeauHorsLigne::texte() const
{
    return isHidden() ? QString() : m_texte->text();
}

void BandeauHorsLigne::actualiser()
{
    // Only a definite "offline" shows the band: loading or failed counts as neither.
    const bool horsLigne = m_connecte->valeur() == std::optional<bool>(false);
    setVisible(horsLigne);
    if (!horsLigne)
        return;
    // Without an L the old text stays; retranslate() and showEvent() try again later.
    if (const L *l = L::chercher(this))
        m_texte->setText(l->horsLigne(m_enAttente->valeurOu(0)));
}

void BandeauHorsLigne::retranslate(const L &)
{
    actualiser();
}

void BandeauHorsLigne::showEvent(QShowEvent *evenement)
{
    actualiser();
    QFrame::showEvent(evenement);
}
