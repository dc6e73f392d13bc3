/*
 * Builds a yes-or-no dialog and turns its outcome into a bool for a waiting coroutine. demander
 * creates the dialog and opens it on the navigator, then suspends. A button press goes through
 * repondre, which closes the dialog with the answer and so lets demander continue.
 */
#include "ui/widgets/DialogueConfirmation.h"

#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/LibelleMasquable.h"

DialogueConfirmation::DialogueConfirmation(const QString &titre,
    const QString &message,
    const QString &libelleAnnuler,
    const QString &libelleAction,
    bool danger,
    QWidget *parent)
    : QWidget(parent)
    , m_titre(new LibelleMasquable(titre, this))
    , m_message(new LibelleMasquable(message, this))
    , m_boutons(new BoutonsDialogue(libelleAnnuler, libelleAction, this))
{
    setObjectName(QStringLiteral("confirmation"));
    preparerTextesDialogue(m_titre, m_message);
    m_boutons->action()->definirDanger(danger);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_message);
    disposition->addWidget(m_boutons);
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] { repondre(false); });
    connect(m_boutons, &BoutonsDialogue::confirme, this, [this] { repondre(true); });
}

DialogueConfirmation::~DialogueConfirmation() = default;

BoutonsDialogue *DialogueConfirmation::boutons() const
{
    return m_boutons;
}

// Focus is given on showing rather than in the constructor, where the dialog is not yet in a
// window.
void DialogueConfirmation::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    m_boutons->action()->setFocus(Qt::OtherFocusReason);
}

// The navigator is looked up from the widget at the time of the answer; when none is found, the
// press does nothing.
void DialogueConfirmation::repondre(bool oui)
{
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, oui);
}

// The texts are taken by value because a coroutine outlives the call expression, and references to
// temporaries could dangle. Without a navigator the answer is no, and no dialog is made.
QCoro::Task<bool> DialogueConfirmation::demander(
    Navigateur *navigateur, QString titre, QString message, QString libelleAnnuler, QString libelleAction, bool danger)
{
    if (!navigateur)
        co_return false;
    auto *dialogue = new DialogueConfirmation(titre, message, libelleAnnuler, libelleAction, danger);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> reponse = co_await std::move(ouvert);
    // A dismissed dialog yields an empty optional, which becomes false just like an explicit no.
    co_return reponse.value_or(false);
}
