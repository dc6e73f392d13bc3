/*
 * Asks for a label and an amount and closes through the navigator with the cost they form, or with
 * nothing. Callers go through demander(), which opens the dialog and waits for its result. The
 * confirm button and validation in the amount field both lead to ajouter(), where chargeSaisie()
 * decides whether the two texts make a cost.
 */
#include "ui/ecrans/production/DialogueCharge.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleMasquable.h"

DialogueCharge::DialogueCharge(const L &l, QString devise, QWidget *parent)
    : QWidget(parent)
    , m_devise(std::move(devise))
    , m_titre(new LibelleMasquable(l.t(TexteProduction::ajouterUneCharge), this))
    , m_libelle(new ChampTexte(QStringLiteral("libelleCharge"), QString(), this))
    , m_montant(new ChampTexte(QStringLiteral("montantCharge"), QString(), this))
    , m_boutons(new BoutonsDialogue(l.t(TexteCommun::annuler), l.t(TexteCommun::ajouter), this))
{
    setObjectName(QStringLiteral("dialogueCharge"));
    auto *message = new LibelleMasquable(this);
    preparerTextesDialogue(m_titre, message);
    m_libelle->definirLibelle(l.t(u"Charge (braise, transport, main-d'œuvre…)",
        u"Cost (charcoal, transport, labour…)",
        u"Gharama (mkaa, usafiri, kazi…)"));
    m_montant->definirLibelle(l.t(TexteCommun::montant) + QStringLiteral(" (") + m_devise + u')');
    // The hint steers on-screen keyboards and does not check the text; that is left to
    // chargeSaisie().
    m_montant->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_montant->definirSuivant(false);
    // Validating the amount, the last field, does the same as pressing the confirm button.
    m_montant->definirSurValidation([this](const QString &) { ajouter(); });
    m_libelle->setMinimumWidth(280);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_libelle);
    disposition->addWidget(m_montant);
    disposition->addWidget(m_boutons);
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialogueCharge::ajouter);
}

DialogueCharge::~DialogueCharge() = default;

ChampTexte *DialogueCharge::libelle() const
{
    return m_libelle;
}

ChampTexte *DialogueCharge::montant() const
{
    return m_montant;
}

BoutonsDialogue *DialogueCharge::boutons() const
{
    return m_boutons;
}

void DialogueCharge::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Runs at each showing, so typing can start in the label straight away.
    m_libelle->editeur()->setFocus(Qt::OtherFocusReason);
}

void DialogueCharge::ajouter()
{
    auto *navigateur = Navigateur::de(this);
    // Without a navigator there is nothing to close, and the dialog keeps its texts.
    if (!navigateur)
        return;
    // The raw texts are passed on with the currency. An empty result still closes the dialog,
    // exactly as cancelling does, so the caller cannot tell the two apart.
    if (const auto charge = Production::chargeSaisie(m_libelle->texte(), m_montant->texte(), m_devise))
        navigateur->fermer(this, *charge);
    else
        navigateur->fermer(this);
}

// The currency is taken by value so that the coroutine owns it. The translations are read before
// the first suspension only, so they need not outlive the wait.
QCoro::Task<std::optional<Production::ChargeSaisie>> DialogueCharge::demander(
    Navigateur *navigateur, const L *l, QString devise)
{
    // With no navigator or no translations, the task completes at once with nothing, like a
    // cancelled dialog.
    if (!navigateur || !l)
        co_return std::nullopt;
    auto *dialogue = new DialogueCharge(*l, std::move(devise));
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    co_return co_await std::move(ouvert);
}
