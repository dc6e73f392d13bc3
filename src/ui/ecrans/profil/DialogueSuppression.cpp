/*
 * Builds the password dialog that comes before an account is deleted, and hands the typed text
 * back through the navigator. Typing enables the confirm button; the button and the field's own
 * validation both end in confirmer, which closes the dialog with the password as its result, while
 * cancelling closes it without one. Showing the dialog refreshes it and puts the focus in the
 * field; closing it clears the field.
 */
#include "ui/ecrans/profil/DialogueSuppression.h"

#include <QEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleMasquable.h"

DialogueSuppression::DialogueSuppression(QWidget *parent)
    : Traduisible(parent)
    , m_titre(new LibelleMasquable(this))
    , m_message(new LibelleMasquable(this))
    , m_champ(new ChampTexte(QStringLiteral("motDePasseSuppression"), QStringLiteral("lock"), this))
    , m_boutons(new BoutonsDialogue(QString(), QString(), this))
{
    setObjectName(QStringLiteral("dialogueSuppression"));
    preparerTextesDialogue(m_titre, m_message);
    m_champ->definirMasque(true);
    m_champ->definirSuivant(false);
    // The call replaces the whole set of hints, so the three are given together: hidden text,
    // nothing for the keyboard to store, no word prediction.
    m_champ->editeur()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_boutons->action()->setObjectName(QStringLiteral("confirmerSuppression"));
    m_boutons->action()->definirDanger(true);
    // The field starts empty and texteChange has not fired yet, so the button has to be disabled
    // here.
    m_boutons->action()->setEnabled(false);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_message);
    disposition->addWidget(m_champ);
    disposition->addWidget(m_boutons);
    connect(m_champ, &ChampTexte::texteChange, this, [this](const QString &texte) {
        m_boutons->action()->setEnabled(!texte.isEmpty());
    });
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        // Closed without a value: EcranProfil::supprimerCompte then finds an empty optional and
        // stops before calling the server.
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialogueSuppression::confirmer);
    // This path does not pass through the button, so the disabled state cannot hold back an empty
    // text; the check in confirmer does.
    m_champ->definirSurValidation([this](const QString &) { confirmer(); });
}

DialogueSuppression::~DialogueSuppression() = default;

ChampTexte *DialogueSuppression::champ() const
{
    return m_champ;
}

BoutonsDialogue *DialogueSuppression::boutons() const
{
    return m_boutons;
}

void DialogueSuppression::confirmer()
{
    // Not trimmed: a space is a character of a password.
    const QString motDePasse = m_champ->texte();
    if (motDePasse.isEmpty())
        return;
    // The password leaves as the dialog's result; without a navigator there is nobody to answer
    // and nothing happens.
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, motDePasse);
}

void DialogueSuppression::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    rafraichir();
    m_champ->editeur()->setFocus(Qt::OtherFocusReason);
}

void DialogueSuppression::hideEvent(QHideEvent *evenement)
{
    // Emptied when the dialog closes, not when the system minimises the window (a spontaneous hide): the typed
    // password and the enabled button stay.
    if (!evenement->spontaneous())
        m_champ->editeur()->clear();
    QWidget::hideEvent(evenement);
}

void DialogueSuppression::retranslate(const L &l)
{
    m_titre->setText(l.t(u"Supprimer votre compte ?", u"Delete your account?", u"Futa akaunti yako?"));
    // Three paragraphs separated by blank lines: what is lost, what becomes of an owner's
    // companies, then the request for the password. The warning about unsent operations follows
    // from supprimerCompte, which empties the device's store once the server has accepted.
    m_message->setText(
        l.t(u"Votre nom, votre e-mail et votre numéro seront effacés, et vous ne pourrez plus vous connecter. Les "
            u"ventes "
            u"déjà enregistrées restent dans les registres de l'entreprise, sans votre nom. Les opérations pas encore "
            u"envoyées seront perdues.",
            u"Your name, e-mail and phone number will be erased and you will no longer be able to sign in. Sales "
            u"already recorded stay in the company's records, without your name. Operations not yet sent will be lost.",
            u"Jina lako, barua pepe na namba ya simu vitafutwa, na hutaweza kuingia tena. Mauzo yaliyokwisha "
            u"rekodiwa yanabaki kwenye kumbukumbu za kampuni, bila jina lako. Operesheni ambazo bado hazijatumwa "
            u"zitapotea.")
        + QStringLiteral("\n\n")
        + l.t(u"Si vous êtes propriétaire, vos entreprises seront suspendues et leurs données supprimées dans les 30 "
              u"jours.",
            u"If you are the owner, your companies will be suspended and their data deleted within 30 days.",
            u"Ikiwa wewe ni mmiliki, kampuni zako zitasimamishwa na data zake kufutwa ndani ya siku 30.")
        + QStringLiteral("\n\n")
        + l.t(u"Saisissez votre mot de passe pour confirmer.",
            u"Enter your password to confirm.",
            u"Weka nenosiri lako kuthibitisha."));
    m_champ->definirLibelle(l.t(TexteCommun::motDePasse));
    m_boutons->definirLibelles(
        l.t(TexteCommun::annuler), l.t(u"Supprimer définitivement", u"Delete permanently", u"Futa kabisa"));
}
