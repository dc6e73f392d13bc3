#include "ui/widgets/BoutonsDialogue.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"

BoutonsDialogue::BoutonsDialogue(const QString &libelleAnnuler, const QString &libelleAction, QWidget *parent)
    : QWidget(parent)
    , m_annuler(new Bouton(Bouton::Style::Texte, libelleAnnuler, this))
    , m_action(new Bouton(Bouton::Style::Plein, libelleAction, this))
{
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_action->setObjectName(QStringLiteral("confirmer"));
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(Espace::s);
    ligne->addStretch(1);
    ligne->addWidget(m_annuler);
    ligne->addWidget(m_action);
    connect(m_annuler, &Bouton::clicked, this, &BoutonsDialogue::annule);
    connect(m_action, &Bouton::clicked, this, &BoutonsDialogue::confirme);
}

BoutonsDialogue::~BoutonsDialogue() = default;

Bouton *BoutonsDialogue::annuler() const
{
    return m_annuler;
}

Bouton *BoutonsDialogue::action() const
{
    return m_action;
}

void BoutonsDialogue::definirLibelles(const QString &libelleAnnuler, const QString &libelleAction)
{
    m_annuler->setText(libelleAnnuler);
    m_action->setText(libelleAction);
    m_annuler->updateGeometry();
    m_action->updateGeometry();
}

void preparerTextesDialogue(QLabel *titre, QLabel *message)
{
    titre->setObjectName(QStringLiteral("titre"));
    message->setObjectName(QStringLiteral("message"));
    titre->setFont(police(titre->font(), Typo::Titre, QFont::Bold));
    titre->setWordWrap(true);
    message->setWordWrap(true);
    titre->setVisible(!titre->text().isEmpty());
    message->setVisible(!message->text().isEmpty());
    message->setMinimumWidth(260);
}
