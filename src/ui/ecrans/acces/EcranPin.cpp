#include "ui/ecrans/acces/EcranPin.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/CouleursPresentation.h"
#include "ui/widgets/Icones.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"

namespace
{

bool pinBienForme(const QString &texte)
{
    static const QRegularExpression motif(QStringLiteral("\\A[0-9]{4,6}\\z"));
    return motif.match(texte).hasMatch();
}

}

EcranPin::EcranPin(Fournisseurs &fournisseurs, bool creation, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_creation(creation)
    , m_cadenas(new QLabel(this))
    , m_titre(new QLabel(this))
    , m_pin(new QLineEdit(this))
    , m_message(new QLabel(this))
    , m_valider(new QPushButton(this))
    , m_oublie(new QPushButton(this))
{
    setObjectName(creation ? QStringLiteral("creation") : QStringLiteral("verrou"));
    m_titre->setObjectName(QStringLiteral("titre"));
    m_pin->setObjectName(QStringLiteral("pin"));
    m_message->setObjectName(QStringLiteral("message"));
    m_valider->setObjectName(QStringLiteral("valider"));
    m_oublie->setObjectName(QStringLiteral("codeOublie"));

    m_cadenas->setAlignment(Qt::AlignCenter);
    m_titre->setAlignment(Qt::AlignCenter);
    m_titre->setWordWrap(true);
    QFont titre = m_titre->font();
    titre.setPointSizeF(titre.pointSizeF() * 1.6);
    titre.setWeight(QFont::Bold);
    m_titre->setFont(titre);

    // Digits only, six at most: anything else is refused as it is typed.
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_pin));
    m_pin->setMaxLength(6);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setAlignment(Qt::AlignCenter);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    QFont grand = m_pin->font();
    grand.setPixelSize(28);
    grand.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    m_pin->setFont(grand);
    m_pin->setMinimumHeight(64);
    m_pin->setMaximumWidth(320);
    connect(m_pin, &QLineEdit::returnPressed, this, [this] { valider(); });

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    m_valider->setCursor(Qt::PointingHandCursor);
    m_valider->setMaximumWidth(320);
    connect(m_valider, &QPushButton::clicked, this, [this] { valider(); });
    m_oublie->setProperty("role", QStringLiteral("texte"));
    m_oublie->setCursor(Qt::PointingHandCursor);
    m_oublie->setVisible(!creation);
    connect(m_oublie, &QPushButton::clicked, this, [this] { codeOublie(); });

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(18);
    colonne->addStretch(1);
    colonne->addWidget(m_cadenas);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_pin, 0, Qt::AlignHCenter);
    colonne->addWidget(m_message);
    colonne->addWidget(m_valider, 0, Qt::AlignHCenter);
    colonne->addWidget(m_oublie, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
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
    return m_premier.has_value();
}

void EcranPin::definirOccupe(bool occupe)
{
    m_occupe = occupe;
    m_valider->setEnabled(!occupe);
}

void EcranPin::definirMessage(Message message, const QString &autre)
{
    m_genreMessage = message;
    m_autreMessage = autre;
    retranslate();
}

QCoro::Task<> EcranPin::valider()
{
    if (m_occupe)
        co_return;
    const QString texte = m_pin->text();
    m_pin->clear();
    if (!pinBienForme(texte)) {
        definirMessage(Message::malForme);
        co_return;
    }
    QPointer<EcranPin> moi(this);
    ControleurApp &controleur = m_fournisseurs.phaseProvider();
    if (m_creation) {
        if (!m_premier) {
            m_premier = texte;
            definirMessage(Message::aucun);
            co_return;
        }
        if (*m_premier != texte) {
            m_premier.reset();
            definirMessage(Message::differents);
            co_return;
        }
        definirOccupe(true);
        QString erreur;
        try {
            // The phase machine replaces this screen as soon as the PIN is stored.
            co_await controleur.pinCree(texte);
            co_return;
        } catch (const std::exception &e) {
            qWarning("Création du code PIN : %s", e.what());
            erreur = QString::fromUtf8(e.what());
        }
        if (!moi)
            co_return;
        moi->definirOccupe(false);
        moi->definirMessage(Message::aucun, erreur);
        co_return;
    }

    definirOccupe(true);
    Session &session = m_fournisseurs.sessionProvider();
    bool correct = false;
    QString erreur;
    try {
        correct = co_await session.verifierPin(texte);
    } catch (const std::exception &e) {
        qWarning("Vérification du code PIN : %s", e.what());
        erreur = QString::fromUtf8(e.what());
    }
    if (!moi)
        co_return;
    moi->definirOccupe(false);
    if (!erreur.isEmpty())
        moi->definirMessage(Message::aucun, erreur);
    else if (correct)
        controleur.deverrouille();
    else
        moi->definirMessage(Message::incorrect);
}

QCoro::Task<> EcranPin::codeOublie()
{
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
    if (evenement->type() == QEvent::LanguageChange || evenement->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void EcranPin::showEvent(QShowEvent *evenement)
{
    retranslate();
    QWidget::showEvent(evenement);
    QTimer::singleShot(0, m_pin, [pin = m_pin] { pin->setFocus(Qt::OtherFocusReason); });
}

void EcranPin::retranslate()
{
    const bool sombre = themeSombre(this);
    m_cadenas->setPixmap(Icones::pixmap(u"lock", 48, palette().color(QPalette::WindowText)));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursPresentation::erreur(sombre).name()));
    m_pin->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    const L *l = L::chercher(this);
    if (!l)
        return;
    if (!m_creation)
        m_titre->setText(l->t(u"Entrez votre code PIN", u"Enter your PIN code", u"Weka PIN yako"));
    else if (m_premier)
        m_titre->setText(l->t(u"Confirmez votre code PIN", u"Confirm your PIN code", u"Thibitisha PIN yako"));
    else
        m_titre->setText(l->t(u"Choisissez votre code PIN", u"Choose your PIN code", u"Chagua PIN yako"));
    m_valider->setText(l->t(u"Valider", u"Confirm", u"Thibitisha"));
    m_oublie->setText(l->t(u"Code oublié ? Se reconnecter", u"Forgot it? Sign in again", u"Umesahau? Ingia tena"));
    QString message = m_autreMessage;
    switch (m_genreMessage) {
    case Message::aucun:
        break;
    case Message::malForme:
        message = l->t(u"Le code PIN doit avoir 4 à 6 chiffres.",
            u"The PIN must have 4 to 6 digits.",
            u"PIN lazima iwe na tarakimu 4 hadi 6.");
        break;
    case Message::differents:
        message = l->t(
            u"Les deux codes ne correspondent pas.", u"The two codes do not match.", u"Nambari mbili hazilingani.");
        break;
    case Message::incorrect:
        message = l->t(u"Code PIN incorrect.", u"Wrong PIN code.", u"PIN si sahihi.");
        break;
    }
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}
