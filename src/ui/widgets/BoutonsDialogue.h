#pragma once

#include "ui/widgets/RangeeEmpilable.h"

class Bouton;
class LibelleMasquable;

// The button row at the foot of a dialog or sheet: a text button that cancels ("annuler") and a filled button that
// confirms ("confirmer"), right-aligned. When the width cannot hold both labels whole on one line (a long label on a
// phone), they stand one above the other, each right-aligned, rather than being cut. Return on the row's dialog
// confirms; Escape is the overlay's (a dismissal).
class BoutonsDialogue final : public RangeeEmpilable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonsDialogue)

public:
    BoutonsDialogue(const QString &libelleAnnuler, const QString &libelleAction, QWidget *parent = nullptr);
    ~BoutonsDialogue() override;

    [[nodiscard]] Bouton *annuler() const;
    [[nodiscard]] Bouton *action() const;
    void definirLibelles(const QString &libelleAnnuler, const QString &libelleAction);
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void annule();
    void confirme();

private:
    Bouton *const m_annuler;
    Bouton *const m_action;
};

// The title and message of a dialog, as every dialog shows them: a bold title and a wrapped message, each shown
// whenever it holds a text, however late it is set; object names "titre" and "message".
void preparerTextesDialogue(LibelleMasquable *titre, LibelleMasquable *message);
