#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>

#include "domaine/SaisieLot.h"

class BoutonsDialogue;
class ChampTexte;
class L;
class Navigateur;
class LibelleMasquable;

// The dialog that adds one extra cost of a batch: a label and an amount in the main currency. "Ajouter" closes it
// with the cost when the label is not blank and the amount reads above 0, and with nothing otherwise, without a
// word; "Annuler", the backdrop and Escape close it with nothing. UI thread.
class DialogueCharge final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueCharge)

public:
    using Resultat = Production::ChargeSaisie;

    DialogueCharge(const L &l, QString devise, QWidget *parent = nullptr);
    ~DialogueCharge() override;

    [[nodiscard]] ChampTexte *libelle() const;
    [[nodiscard]] ChampTexte *montant() const;
    [[nodiscard]] BoutonsDialogue *boutons() const;

    // Opens the dialog and completes with the cost, or nothing.
    static QCoro::Task<std::optional<Production::ChargeSaisie>> demander(
        Navigateur *navigateur, const L *l, QString devise);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void ajouter();

    const QString m_devise;
    LibelleMasquable *const m_titre;
    ChampTexte *const m_libelle;
    ChampTexte *const m_montant;
    BoutonsDialogue *const m_boutons;
};
