#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class BoutonsDialogue;
class ChampTexte;
class Navigateur;
class LibelleMasquable;

// A dialog that asks for one text: a title, an optional message, a text field (focused, its text selected) and the
// button row. The action button or Return answers the text; cancel, the backdrop or Escape answer nothing. A
// `valider` callback may refuse the text with an error line shown under the field; the dialog then stays open.
class DialogueSaisie final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueSaisie)

public:
    using Resultat = QString;

    // The error line for a text, or nothing when it is acceptable.
    using Validation = std::function<std::optional<QString>(const QString &)>;

    DialogueSaisie(const QString &titre,
        const QString &message,
        const QString &libelleChamp,
        const QString &valeur,
        const QString &libelleAnnuler,
        const QString &libelleAction,
        QWidget *parent = nullptr);
    ~DialogueSaisie() override;

    [[nodiscard]] ChampTexte *champ() const;
    [[nodiscard]] BoutonsDialogue *boutons() const;
    void definirValidation(Validation validation);

    // Opens the dialog on `navigateur` and completes with the text, or nothing when dismissed.
    static QCoro::Task<std::optional<QString>> demander(Navigateur *navigateur,
        QString titre,
        QString message,
        QString libelleChamp,
        QString valeur,
        QString libelleAnnuler,
        QString libelleAction,
        Validation validation = {});

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void confirmer();

    LibelleMasquable *const m_titre;
    LibelleMasquable *const m_message;
    ChampTexte *const m_champ;
    BoutonsDialogue *const m_boutons;
    Validation m_validation;
};
