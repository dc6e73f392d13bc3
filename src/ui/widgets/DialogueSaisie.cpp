/*
 * Asks for one text and hands it to a waiting coroutine. demander installs the optional check,
 * opens the dialog on the navigator and suspends. Return and the action button both end in
 * confirmer, which closes the dialog with the text once the check accepts it; cancelling closes it
 * without a value, so the coroutine gets nullopt.
 */
#include "ui/widgets/DialogueSaisie.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleMasquable.h"

DialogueSaisie::DialogueSaisie(const QString &titre,
    const QString &message,
    const QString &libelleChamp,
    const QString &valeur,
    const QString &libelleAnnuler,
    const QString &libelleAction,
    QWidget *parent)
    : QWidget(parent)
    , m_titre(new LibelleMasquable(titre, this))
    , m_message(new LibelleMasquable(message, this))
    , m_champ(new ChampTexte(QStringLiteral("saisie"), QString(), this))
    , m_boutons(new BoutonsDialogue(libelleAnnuler, libelleAction, this))
{
    setObjectName(QStringLiteral("dialogueSaisie"));
    preparerTextesDialogue(m_titre, m_message);
    m_champ->definirLibelle(libelleChamp);
    m_champ->definirTexte(valeur);
    m_champ->definirSuivant(false);
    // The text passed by the field is ignored: confirmer reads it again, so both ways of
    // confirming go through the same check.
    m_champ->definirSurValidation([this](const QString &) { confirmer(); });
    m_champ->setMinimumWidth(260);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_message);
    disposition->addWidget(m_champ);
    disposition->addWidget(m_boutons);
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        // Closing without a value is what tells a cancel from an empty text, which is a valid
        // answer when no check refuses it.
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialogueSaisie::confirmer);
    // Typing clears the error at once, as it was about the previous text; the check runs again
    // only on confirming.
    connect(m_champ, &ChampTexte::texteChange, this, [this] { m_champ->definirErreur(std::nullopt); });
}

DialogueSaisie::~DialogueSaisie() = default;

ChampTexte *DialogueSaisie::champ() const
{
    return m_champ;
}

BoutonsDialogue *DialogueSaisie::boutons() const
{
    return m_boutons;
}

void DialogueSaisie::definirValidation(Validation validation)
{
    m_validation = std::move(validation);
}

// Selecting the initial value lets the user replace it by typing straight away.
void DialogueSaisie::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    m_champ->editeur()->setFocus(Qt::OtherFocusReason);
    m_champ->editeur()->selectAll();
}

// With no check set, the text is accepted as it is. Otherwise the result goes to the field even
// when it is empty, which removes an earlier error line before closing.
void DialogueSaisie::confirmer()
{
    const QString texte = m_champ->texte();
    if (m_validation) {
        const std::optional<QString> erreur = m_validation(texte);
        m_champ->definirErreur(erreur);
        if (erreur)
            return;
    }
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, texte);
}

QCoro::Task<std::optional<QString>> DialogueSaisie::demander(Navigateur *navigateur,
    QString titre,
    QString message,
    QString libelleChamp,
    QString valeur,
    QString libelleAnnuler,
    QString libelleAction,
    Validation validation)
{
    if (!navigateur)
        co_return std::nullopt;
    auto *dialogue = new DialogueSaisie(titre, message, libelleChamp, valeur, libelleAnnuler, libelleAction);
    // The check is set before opening, so no confirmation can get past it.
    dialogue->definirValidation(std::move(validation));
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    co_return co_await std::move(ouvert);
}
