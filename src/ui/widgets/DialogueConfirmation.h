#pragma once

#include <QCoroTask>
#include <QWidget>

class BoutonsDialogue;
class Navigateur;
class LibelleMasquable;

// A yes-or-no question drawn as a dialog over the window. The cancel button answers no, the action button (or Return)
// yes, and closing it otherwise (backdrop, Escape, a phase change) counts as no. The action button has the focus.
class DialogueConfirmation final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueConfirmation)

public:
    using Resultat = bool;

    // An empty title shows the message alone. `danger` draws the action in the danger colour (a destructive act).
    DialogueConfirmation(const QString &titre,
        const QString &message,
        const QString &libelleAnnuler,
        const QString &libelleAction,
        bool danger = false,
        QWidget *parent = nullptr);
    ~DialogueConfirmation() override;

    [[nodiscard]] BoutonsDialogue *boutons() const;

    // Opens the dialog on `navigateur` and completes with the answer.
    static QCoro::Task<bool> demander(Navigateur *navigateur,
        QString titre,
        QString message,
        QString libelleAnnuler,
        QString libelleAction,
        bool danger = false);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void repondre(bool oui);

    LibelleMasquable *const m_titre;
    LibelleMasquable *const m_message;
    BoutonsDialogue *const m_boutons;
};
