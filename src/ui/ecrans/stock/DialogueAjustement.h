#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "domaine/Decimal.h"

class BoutonsDialogue;
class ChampTexte;
class L;
class QComboBox;
class LibelleMasquable;
class QLabel;

// What the adjustment dialog answers: the signed quantity in base units (0 included) and the reason code.
struct SaisieAjustement {
    Decimal quantite;
    QString motif;
};

// The reason codes, in the order the dialog offers them.
[[nodiscard]] const QStringList &motifsAjustement();
// A reason code's label; any unknown code reads as "Correction".
[[nodiscard]] QString libelleMotif(const L &l, const QString &code);
// A typed quantity: every "," read as ".", then trimmed. Nothing when it is not a number.
[[nodiscard]] std::optional<Decimal> lireQuantiteAjustement(const QString &texte);

// The dialog of one article's adjustment: a signed quantity with the base unit as suffix and a reason. "Enregistrer"
// answers only a quantity that reads; otherwise the dialog stays open and says so under the field. Cancel, the
// backdrop or Escape answer nothing. UI thread.
class DialogueAjustement final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueAjustement)

public:
    using Resultat = SaisieAjustement;

    DialogueAjustement(const L &l, const QString &article, const QString &unite, QWidget *parent = nullptr);
    ~DialogueAjustement() override;

    [[nodiscard]] ChampTexte *champ() const;
    [[nodiscard]] QComboBox *motifs() const;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void confirmer();

    LibelleMasquable *const m_titre;
    ChampTexte *const m_champ;
    QLabel *const m_unite;
    QComboBox *const m_motifs;
    BoutonsDialogue *const m_boutons;
    QString m_messageIllisible;
};
