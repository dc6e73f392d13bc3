#pragma once

#include <QWidget>

class Bouton;
class QLabel;

// The button row at the foot of a dialog or sheet: a text button that cancels ("annuler") and a filled button that
// confirms ("confirmer"), right-aligned. Return on the row's dialog confirms; Escape is the overlay's (a dismissal).
class BoutonsDialogue final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonsDialogue)

public:
    BoutonsDialogue(const QString &libelleAnnuler, const QString &libelleAction, QWidget *parent = nullptr);
    ~BoutonsDialogue() override;

    [[nodiscard]] Bouton *annuler() const;
    [[nodiscard]] Bouton *action() const;
    void definirLibelles(const QString &libelleAnnuler, const QString &libelleAction);

Q_SIGNALS:
    void annule();
    void confirme();

private:
    Bouton *const m_annuler;
    Bouton *const m_action;
};

// The title and message of a dialog, as every dialog shows them: a bold title and a wrapped message, each hidden
// while empty; object names "titre" and "message".
void preparerTextesDialogue(QLabel *titre, QLabel *message);
