#pragma once

#include <QCoroTask>
#include <QWidget>

class Navigateur;

// A yes-or-no question drawn as a dialog over the window. The cancel button answers no, the action button yes, and
// closing it otherwise (backdrop, Escape, a phase change) counts as no.
class DialogueConfirmation final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueConfirmation)

public:
    using Resultat = bool;

    DialogueConfirmation(const QString &titre,
        const QString &message,
        const QString &libelleAnnuler,
        const QString &libelleAction,
        QWidget *parent = nullptr);
    ~DialogueConfirmation() override;

    // Opens the dialog on `navigateur` and completes with the answer.
    static QCoro::Task<bool> demander(
        Navigateur *navigateur, QString titre, QString message, QString libelleAnnuler, QString libelleAction);
};
