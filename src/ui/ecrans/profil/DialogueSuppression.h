#pragma once

#include <QWidget>

#include "ui/widgets/Traduisible.h"

class BoutonsDialogue;
class ChampTexte;
class LibelleMasquable;

// Asks for the password before the account is deleted: the consequences, a hidden password field (focused) and
// "Supprimer définitivement", enabled once the field holds a character. Answers the text as typed; the field is
// emptied when the dialog closes. UI thread.
class DialogueSuppression final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueSuppression)

public:
    using Resultat = QString;

    explicit DialogueSuppression(QWidget *parent = nullptr);
    ~DialogueSuppression() override;

    [[nodiscard]] ChampTexte *champ() const;
    [[nodiscard]] BoutonsDialogue *boutons() const;

protected:
    void showEvent(QShowEvent *evenement) override;
    void hideEvent(QHideEvent *evenement) override;

private:
    void retranslate(const L &l) override;
    void confirmer();

    LibelleMasquable *const m_titre;
    LibelleMasquable *const m_message;
    ChampTexte *const m_champ;
    BoutonsDialogue *const m_boutons;
};
