/*
 * Lays out an icon, a title, a message and a button as one centred column, to stand where there is
 * nothing to list. The constructor creates the children and the layout once; definir and
 * definirIcone then change only what they show. Theme colours are applied in restyler, which runs
 * at construction, after a new icon name and on a palette change.
 */
#include "ui/widgets/EtatVide.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"

namespace
{
constexpr int tailleIconeEtat = 56;
}

EtatVide::EtatVide(const QString &icone, QWidget *parent)
    : QWidget(parent)
    , m_nomIcone(icone)
    , m_icone(new QLabel(this))
    , m_titre(new QLabel(this))
    , m_message(new QLabel(this))
    , m_action(new Bouton(Bouton::Style::Contour, QString(), this))
{
    setObjectName(QStringLiteral("etatVide"));
    m_icone->setObjectName(QStringLiteral("iconeVide"));
    m_titre->setObjectName(QStringLiteral("titreVide"));
    m_message->setObjectName(QStringLiteral("messageVide"));
    m_action->setObjectName(QStringLiteral("actionVide"));
    m_icone->setAlignment(Qt::AlignCenter);
    m_titre->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignCenter);
    m_titre->setWordWrap(true);
    m_message->setWordWrap(true);
    // Derived once from the widget's font at construction; restyler does not compute it again.
    m_titre->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_action->hide();
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(Espace::xl, Espace::xxl, Espace::xl, Espace::xxl);
    colonne->setSpacing(Espace::s);
    // This stretch and the equal one at the end share the spare height, which keeps the group
    // vertically centred.
    colonne->addStretch(1);
    colonne->addWidget(m_icone);
    colonne->addSpacing(Espace::s);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_message);
    colonne->addSpacing(Espace::s);
    colonne->addWidget(m_action, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    restyler();
}

EtatVide::~EtatVide() = default;

void EtatVide::definir(const QString &titre, const QString &message, const QString &libelleAction)
{
    m_titre->setText(titre);
    m_message->setText(message);
    // Hidden when empty, so that the layout gives it neither a line nor the spacing around it.
    m_message->setVisible(!message.isEmpty());
    m_action->setText(libelleAction);
    m_action->setVisible(!libelleAction.isEmpty());
}

void EtatVide::definirIcone(const QString &icone)
{
    m_nomIcone = icone;
    restyler();
}

QLabel *EtatVide::titre() const
{
    return m_titre;
}

QLabel *EtatVide::message() const
{
    return m_message;
}

Bouton *EtatVide::action() const
{
    return m_action;
}

void EtatVide::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void EtatVide::restyler()
{
    const ThemeEntreprise &t = themeCourant();
    // The colour and the pixel ratio go into the pixmap itself, so a theme change needs a new one.
    m_icone->setPixmap(Icones::pixmap(m_nomIcone, tailleIconeEtat, t.contour, devicePixelRatioF()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(css(t.texteSecondaire)));
}
