#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>

class BoutonsDialogue;
class ChampTexte;
class L;
class QButtonGroup;
class LibelleMasquable;
class RangeePuces;

// A customer's payment as entered: an amount above 0 in minor units of `devise`, and its mode.
struct PaiementSaisi {
    QString devise;
    QString mode; // "especes", "mobile_money", "banque" or "autre"
    std::int64_t montant = 0;
    bool operator==(const PaiementSaisi &) const = default;
};

// The payment dialog: a chip per currency (the first chosen), the amount read in the chosen currency, the mode.
// "Enregistrer" closes it only with an amount above 0; otherwise it stays open, silently.
class DialoguePaiement final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialoguePaiement)

public:
    using Resultat = PaiementSaisi;

    DialoguePaiement(const L &l, QStringList devises, QWidget *parent = nullptr);
    ~DialoguePaiement() override;

    // The entry as it reads now; nothing while the amount is not above 0.
    [[nodiscard]] std::optional<PaiementSaisi> saisie() const;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void confirmer();
    [[nodiscard]] QString devise() const;

    const L &m_l;
    const QStringList m_devises;
    LibelleMasquable *const m_titre;
    RangeePuces *const m_puces;
    ChampTexte *const m_montant;
    QButtonGroup *const m_modes;
    BoutonsDialogue *const m_boutons;
};

// Opens the payment dialog over the window that shows `contexte`; nothing when dismissed or without a window.
QCoro::Task<std::optional<PaiementSaisi>> saisirPaiement(QWidget *contexte, QStringList devises);
