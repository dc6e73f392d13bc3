/*
 * Lets the user say how a purchase was settled and shows the inputs that go with the choice. A
 * click on a settlement chip only emits reglementChoisi; the choice is recorded by choisir() and
 * appears through dessiner(), which the owner calls. The payment mode and the deposit's currency
 * are recorded here directly. dessiner() must run before the first display, since it supplies the
 * texts, the currencies and the visibility, and saisie() then gathers the result.
 */
#include "ui/ecrans/achats/ChoixReglementAchat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "domaine/Statuts.h"
#include "l10n/L.h"
#include "ui/ModePaiement.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Puce.h"

namespace
{

// The position in this array is also the button's id, the chip's index in m_puces and the index
// into the list from libellesReglements(), so the order must match in all of them.
constexpr std::array reglements{ typeReglement::comptant, typeReglement::avance, typeReglement::credit };

} // namespace

ChoixReglementAchat::ChoixReglementAchat(QString reglement, QWidget *parent)
    : QWidget(parent)
    , m_reglement(std::move(reglement))
    , m_mode(modePaiement::parDefaut)
    , m_groupe(new QButtonGroup(this))
    , m_aide(new QLabel(this))
    , m_saisiePaiement(new QWidget(this))
    , m_devisesAvance(new RangeePuces(m_saisiePaiement))
    , m_modes(new QComboBox(m_saisiePaiement))
    , m_montantPaye(new ChampTexte(QStringLiteral("montantPaye"), QString(), this))
{
    // No segment is chosen until the user picks one when an edit starts: the copy does not say how it was settled.
    auto *segments = new QWidget(this);
    segments->setObjectName(QStringLiteral("reglementAchat"));
    auto *ligneSegments = new QHBoxLayout(segments);
    ligneSegments->setContentsMargins(0, 0, 0, 0);
    ligneSegments->setSpacing(Espace::s);
    m_groupe->setExclusive(true);
    for (std::size_t k = 0; k < reglements.size(); ++k) {
        auto *puce = new Puce(QString(), segments);
        // The settlement's code ends the object name, so each chip can be found by its code.
        puce->setObjectName(QStringLiteral("reglementAchat_") + QString(reglements.at(k)));
        puce->setCheckable(true);
        // The id is the array index, which the idClicked handler turns back into a code.
        m_groupe->addButton(puce, int(k));
        ligneSegments->addWidget(puce);
        m_puces.append(puce);
    }
    ligneSegments->addStretch(1);
    m_aide->setObjectName(QStringLiteral("aideReglementAchat"));
    m_aide->setWordWrap(true);
    m_aide->setForegroundRole(QPalette::PlaceholderText);

    auto *lignePaiement = new QHBoxLayout(m_saisiePaiement);
    lignePaiement->setContentsMargins(0, 0, 0, 0);
    lignePaiement->setSpacing(Espace::s);
    m_devisesAvance->setObjectName(QStringLiteral("devisesAvance"));
    m_modes->setObjectName(QStringLiteral("modePaiementAchat"));
    m_modes->setMinimumHeight(Hauteur::puce);
    lignePaiement->addWidget(m_devisesAvance);
    lignePaiement->addWidget(m_modes, 1);
    // Only a hint to input methods: it does not check what is typed, and saisie() returns the text
    // as it stands.
    m_montantPaye->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(segments);
    colonne->addWidget(m_aide);
    colonne->addWidget(m_saisiePaiement);
    colonne->addWidget(m_montantPaye);

    // idClicked comes from a user's click and not from setChecked, so the redraw in dessiner()
    // cannot report a choice.
    connect(m_groupe, &QButtonGroup::idClicked, this, [this](int id) {
        if (id >= 0 && id < int(reglements.size()))
            Q_EMIT reglementChoisi(QString(reglements.at(std::size_t(id))));
    });
    // The index refers to the list kept by the last dessiner(). The currency is stored before the
    // signal, so an owner that redraws in response sees the new one.
    connect(m_devisesAvance, &RangeePuces::choixChange, this, [this](int index) {
        if (index >= 0 && index < m_devises.size())
            m_deviseAvance = m_devises.at(index);
        Q_EMIT deviseChange();
    });
    // activated is emitted for a user's pick only, so filling the list again leaves m_mode alone.
    // An entry without a code is ignored.
    connect(m_modes, &QComboBox::activated, this, [this](int index) {
        const QString code = m_modes->itemData(index).toString();
        if (!code.isEmpty())
            m_mode = code;
    });
}

ChoixReglementAchat::~ChoixReglementAchat() = default;

const QString &ChoixReglementAchat::reglement() const
{
    return m_reglement;
}

// Fills in the mode, currency and amount whatever the settlement, even when their inputs are
// hidden; the reader must go by the settlement to know which ones count.
SaisieReglement ChoixReglementAchat::saisie(const QString &principale) const
{
    return SaisieReglement{ m_reglement, m_mode, m_deviseAvance.value_or(principale), m_montantPaye->texte() };
}

bool ChoixReglementAchat::choisir(const QString &reglement)
{
    // An empty code is refused too, so a choice can be replaced but not cleared. Nothing is
    // redrawn or signalled here: dessiner() must follow.
    if (std::find(reglements.begin(), reglements.end(), reglement) == reglements.end())
        return false;
    m_reglement = reglement;
    return true;
}

// Brings all the widgets in line with the recorded state and may be called again at will.
// `devises` must hold at least one currency, since the first one serves as the default.
void ChoixReglementAchat::dessiner(const L &l, const QStringList &devises)
{
    m_devises = devises;
    const QStringList libelles = libellesReglements(l);
    for (qsizetype k = 0; k < m_puces.size(); ++k) {
        Puce *puce = m_puces.at(k);
        puce->setText(libelles.value(k));
        const bool choisie = m_reglement == reglements.at(std::size_t(k));
        if (puce->isChecked() != choisie) {
            // Keeps the chip's toggled signal from listeners while the state is only being copied.
            // In an exclusive group, checking the new chip releases the former one, whichever
            // comes first in the loop.
            const QSignalBlocker bloque(puce);
            puce->setChecked(choisie);
        }
    }
    m_aide->setText(l.t(u"Choisissez comment cet achat a été réglé.",
        u"Choose how this purchase was settled.",
        u"Chagua jinsi ununuzi huu ulivyolipwa."));
    // The advice goes away once a settlement is chosen.
    m_aide->setVisible(m_reglement.isEmpty());

    const bool avance = m_reglement == typeReglement::avance;
    // Cash and deposit are paid now and need a mode; credit, or no choice yet, needs none.
    m_saisiePaiement->setVisible(!m_reglement.isEmpty() && m_reglement != typeReglement::credit);
    // The user's currency is kept only while it is still offered. With currencies A and B, no
    // choice gives A, a choice of B gives B, and B gives way to A if the list shrinks to A.
    const QString deviseAvance =
        m_deviseAvance && devises.contains(*m_deviseAvance) ? *m_deviseAvance : devises.constFirst();
    QList<std::pair<QString, QString>> puces;
    for (const QString &code : devises)
        puces.append({ QStringLiteral("deviseAvance_") + code, code });
    {
        // Without the blocker, selecting a chip here could run the choixChange handler, which
        // would record a default as the user's choice and ask the owner for another redraw.
        const QSignalBlocker bloque(m_devisesAvance);
        if (m_devisesAvance->nombre() != puces.size())
            m_devisesAvance->definirPuces(puces);
        m_devisesAvance->choisir(int(devises.indexOf(deviseAvance)));
    }
    // With a single currency there is nothing to choose; the amount's label still names it.
    m_devisesAvance->setVisible(avance && devises.size() > 1);
    remplirModesPaiement(m_modes, l, m_mode);
    m_montantPaye->setVisible(avance);
    m_montantPaye->definirLibelle(
        l.t(u"Montant payé", u"Amount paid", u"Kiasi kilicholipwa") + QStringLiteral(" (") + deviseAvance + u')');
}
