/*
 * Collects the PIN and hands it on, without storing it beyond the wait for its confirmation. Each
 * attempt goes through valider, which takes the text out of the field, checks its form, then
 * either compares two entries and passes the PIN to the phase controller, or has the session check
 * it and asks the controller to unlock. Results come back through definirMessage, which records
 * them as state; retranslate derives the title and the message from that state, so both follow a
 * change of language.
 */
#include "ui/ecrans/acces/EcranPin.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

// The anchors make the whole text count: "123" and "1234567" are refused, "1234" and "123456"
// pass. With \z even a final line break is refused, which $ would let through.
bool pinBienForme(const QString &texte)
{
    static const QRegularExpression motif(QStringLiteral("\\A[0-9]{4,6}\\z"));
    return motif.match(texte).hasMatch();
}

}

EcranPin::EcranPin(Fournisseurs &fournisseurs, bool creation, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_creation(creation)
    , m_cadenas(new QLabel(this))
    , m_titre(new QLabel(this))
    , m_pin(new ChampTexte(QStringLiteral("pin"), {}, this))
    , m_message(new QLabel(this))
    , m_valider(new Bouton(Bouton::Style::Plein, {}, this))
    , m_oublie(new Bouton(Bouton::Style::Texte, {}, this))
{
    setObjectName(creation ? QStringLiteral("creation") : QStringLiteral("verrou"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_message->setObjectName(QStringLiteral("message"));
    m_valider->setObjectName(QStringLiteral("valider"));
    m_oublie->setObjectName(QStringLiteral("codeOublie"));

    m_cadenas->setAlignment(Qt::AlignCenter);
    m_titre->setAlignment(Qt::AlignCenter);
    m_titre->setWordWrap(true);
    m_titre->setFont(police(m_titre->font(), Typo::GrandTitre, QFont::Bold));

    // Digits only, six at most: anything else is refused as it is typed.
    QLineEdit *editeur = m_pin->editeur();
    // The lower bound is 0 because a QLineEdit holds back its return signal while its validator is
    // not satisfied. With a minimum of 4, Return on "12" would do nothing; here the length is left
    // to valider, which can explain the refusal.
    editeur->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), editeur));
    editeur->setMaxLength(6);
    editeur->setAlignment(Qt::AlignCenter);
    editeur->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    QFont grand = editeur->font();
    grand.setPixelSize(28);
    grand.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    editeur->setFont(grand);
    m_pin->definirMasque(true);
    m_pin->libelle()->hide();
    m_pin->setFixedWidth(280);
    // The only field: Return validates.
    m_pin->definirSuivant(false);
    m_pin->definirSurValidation([this](const QString &) { valider(); });

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    m_valider->setCursor(Qt::PointingHandCursor);
    m_valider->setFixedWidth(280);
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle. An
    // exception leaving it would reach nobody here, so valider catches those of its awaited calls.
    connect(m_valider, &Bouton::clicked, this, [this] { valider(); });
    m_oublie->setCursor(Qt::PointingHandCursor);
    m_oublie->setVisible(!creation);
    connect(m_oublie, &Bouton::clicked, this, [this] { codeOublie(); });

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(Espace::xl, Espace::xl, Espace::xl, Espace::xl);
    colonne->setSpacing(Espace::l);
    colonne->addStretch(1);
    colonne->addWidget(m_cadenas);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_pin, 0, Qt::AlignHCenter);
    colonne->addWidget(m_message);
    colonne->addWidget(m_valider, 0, Qt::AlignHCenter);
    colonne->addWidget(m_oublie, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    setTabOrder(m_pin->editeur(), m_valider);
    setTabOrder(m_valider, m_oublie);
}

EcranPin::~EcranPin() = default;

bool EcranPin::creation() const
{
    return m_creation;
}

bool EcranPin::occupe() const
{
    return m_occupe;
}

bool EcranPin::attendConfirmation() const
{
    // True from the first well-formed entry until a mismatch clears it. A failed pinCree keeps it,
    // so the next entry is again compared with the same first PIN.
    return m_premier.has_value();
}

void EcranPin::definirMessage(Message message, const QString &autre)
{
    // Both values are replaced together, so an older error text cannot reappear. The free text
    // shows only with Message::aucun, as the other kinds overwrite it in retranslate.
    m_genreMessage = message;
    m_autreMessage = autre;
    rafraichir();
}

QCoro::Task<> EcranPin::valider()
{
    // The guard comes before the field is read: a refused second call must not empty what the user
    // is typing.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    const QString texte = m_pin->texte();
    m_pin->definirTexte({});
    // m_premier is left alone here. After "1234", a confirmation typed as "12" gets the malformed
    // message and the screen still waits for "1234".
    if (!pinBienForme(texte)) {
        definirMessage(Message::malForme);
        co_return;
    }
    // The screen can be destroyed while a call below is awaited, and the coroutine then resumes
    // with a dangling this. Check moi after every co_await before touching a member.
    QPointer<EcranPin> moi(this);
    ControleurApp &controleur = m_fournisseurs.phaseProvider();
    if (m_creation) {
        if (!m_premier) {
            // The first entry is only kept in memory. The message call that follows also refreshes
            // the title, which now asks for the confirmation.
            m_premier = texte;
            definirMessage(Message::aucun);
            co_return;
        }
        if (*m_premier != texte) {
            // A mismatch drops the first entry too, since either one may be the mistyped one:
            // "1234" then "1243" restarts from the choice.
            m_premier.reset();
            definirMessage(Message::differents);
            co_return;
        }
        m_valider->definirOccupe(true);
        QString erreur;
        try {
            // The phase machine replaces this screen as soon as the PIN is stored.
            QCoro::Task<> creation = controleur.pinCree(texte);
            co_await std::move(creation);
            co_return;
        } catch (const std::exception &e) {
            qWarning("Création du code PIN : %s", e.what());
            // Copied because the exception ends with its handler, while the text is shown after
            // the check of moi.
            erreur = QString::fromUtf8(e.what());
        }
        if (!moi)
            co_return;
        action.liberer();
        moi->m_valider->definirOccupe(false);
        moi->definirMessage(Message::aucun, erreur);
        co_return;
    }

    m_valider->definirOccupe(true);
    Session &session = m_fournisseurs.sessionProvider();
    // Starts false, so a check that throws can never lead to deverrouille.
    bool correct = false;
    QString erreur;
    try {
        QCoro::Task<bool> verification = session.verifierPin(texte);
        correct = co_await std::move(verification);
    } catch (const std::exception &e) {
        qWarning("Vérification du code PIN : %s", e.what());
        erreur = QString::fromUtf8(e.what());
    }
    if (!moi)
        co_return;
    // The guard and the button are reset before the outcome is handled, because deverrouille
    // changes the phase and may cost this screen its place. The error is tested first: a failed
    // check is not reported as a wrong PIN.
    action.liberer();
    moi->m_valider->definirOccupe(false);
    if (!erreur.isEmpty())
        moi->definirMessage(Message::aucun, erreur);
    else if (correct)
        controleur.deverrouille();
    else
        moi->definirMessage(Message::incorrect);
}

QCoro::Task<> EcranPin::codeOublie()
{
    // Needed only on failure, to show the error if the screen still exists. After a successful
    // logout nothing here is touched.
    QPointer<EcranPin> moi(this);
    ControleurApp &controleur = m_fournisseurs.phaseProvider();
    try {
        co_await controleur.deconnecter();
    } catch (const std::exception &e) {
        // The keys could not all be deleted: the phase stays and the user may try again.
        qWarning("Déconnexion : %s", e.what());
        if (moi)
            moi->definirMessage(Message::aucun, QString::fromUtf8(e.what()));
    }
}

void EcranPin::changeEvent(QEvent *evenement)
{
    // The padlock pixmap and the message style sheet have their colours fixed when made, so a new
    // palette requires making them again.
    if (evenement->type() == QEvent::PaletteChange)
        peindre();
    Traduisible::changeEvent(evenement);
}

void EcranPin::showEvent(QShowEvent *evenement)
{
    // The constructor sets no texts or colours; they are filled in here, at each showing, before
    // the base class handles the event.
    peindre();
    rafraichir();
    QWidget::showEvent(evenement);
    // The only field is the first empty one: typing goes there at once.
    m_pin->editeur()->setFocus(Qt::OtherFocusReason);
}

void EcranPin::peindre()
{
    const ThemeEntreprise &theme = themeCourant();
    m_cadenas->setPixmap(Icones::pixmap(u"lock", 48, theme.texte, devicePixelRatioF()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.erreur)));
}

void EcranPin::retranslate(const L &l)
{
    // The title depends on m_premier, so any change to it must be followed by a refresh, as
    // valider does through definirMessage.
    if (!m_creation)
        m_titre->setText(l.t(u"Entrez votre code PIN", u"Enter your PIN code", u"Weka PIN yako"));
    else if (m_premier)
        m_titre->setText(l.t(u"Confirmez votre code PIN", u"Confirm your PIN code", u"Thibitisha PIN yako"));
    else
        m_titre->setText(l.t(u"Choisissez votre code PIN", u"Choose your PIN code", u"Chagua PIN yako"));
    m_valider->setText(l.t(u"Valider", u"Confirm", u"Thibitisha"));
    m_oublie->setText(l.t(u"Code oublié ? Se reconnecter", u"Forgot it? Sign in again", u"Umesahau? Ingia tena"));
    // With Message::aucun and no free text this stays empty, and the label is hidden instead of
    // leaving a blank line.
    QString message = m_autreMessage;
    switch (m_genreMessage) {
    case Message::aucun:
        break;
    case Message::malForme:
        message = l.t(u"Le code PIN doit avoir 4 à 6 chiffres.",
            u"The PIN must have 4 to 6 digits.",
            u"PIN lazima iwe na tarakimu 4 hadi 6.");
        break;
    case Message::differents:
        message =
            l.t(u"Les deux codes ne correspondent pas.", u"The two codes do not match.", u"Nambari mbili hazilingani.");
        break;
    case Message::incorrect:
        message = l.t(u"Code PIN incorrect.", u"Wrong PIN code.", u"PIN si sahihi.");
        break;
    }
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}
