/*
 * Builds a two-button question and turns the button pressed into a bool. demander() hands the
 * widget to the navigator and suspends; a click makes the widget look up its navigator and close
 * itself with true or false, which comes back to demander() as the answer. A dialog closed without
 * an answer yields an empty optional instead.
 */
#include "ui/DialogueConfirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include "ui/Navigateur.h"

DialogueConfirmation::DialogueConfirmation(const QString &titre,
    const QString &message,
    const QString &libelleAnnuler,
    const QString &libelleAction,
    QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmation"));
    auto *libelleTitre = new QLabel(titre, this);
    libelleTitre->setObjectName(QStringLiteral("titre"));
    QFont gras = libelleTitre->font();
    gras.setBold(true);
    // Scales from the inherited font: a 10 pt base gives a 12 pt title.
    gras.setPointSizeF(gras.pointSizeF() * 1.2);
    libelleTitre->setFont(gras);
    libelleTitre->setWordWrap(true);
    auto *texte = new QLabel(message, this);
    texte->setObjectName(QStringLiteral("message"));
    texte->setWordWrap(true);
    auto *annuler = new QPushButton(libelleAnnuler, this);
    annuler->setObjectName(QStringLiteral("annuler"));
    annuler->setProperty("role", QStringLiteral("texte"));
    auto *action = new QPushButton(libelleAction, this);
    action->setObjectName(QStringLiteral("confirmer"));
    auto *boutons = new QHBoxLayout;
    // The stretch takes the spare width and pushes both buttons to the end of the row.
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(action);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 4, 4, 4);
    disposition->setSpacing(16);
    disposition->addWidget(libelleTitre);
    disposition->addWidget(texte);
    disposition->addLayout(boutons);
    connect(annuler, &QPushButton::clicked, this, [this] {
        // Looked up at click time; when no navigator is found, the click does nothing.
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this, false);
    });
    connect(action, &QPushButton::clicked, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this, true);
    });
}

DialogueConfirmation::~DialogueConfirmation() = default;

QCoro::Task<bool> DialogueConfirmation::demander(
    Navigateur *navigateur, QString titre, QString message, QString libelleAnnuler, QString libelleAction)
{
    // With nowhere to show the question, the answer is no, so callers never act unconfirmed.
    if (!navigateur)
        co_return false;
    auto *dialogue = new DialogueConfirmation(titre, message, libelleAnnuler, libelleAction);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<bool> reponse = co_await std::move(ouvert);
    co_return reponse.value_or(false);
}
