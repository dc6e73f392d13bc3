#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class BoutonDegrade;
class Fournisseurs;
class L;
class LigneTotalPanier;
class Panier;
class QLabel;

// The foot of the cart sheet: the total and its equivalent in the second currency, what was received, the change
// and the balance, the sheet's message and the checkout button. UI thread.
class TotauxPanier final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TotauxPanier)

public:
    // `libelleBouton` replaces "Encaisser"; `surEncaisser` runs on a tap of the button.
    TotauxPanier(Fournisseurs &fournisseurs,
        std::shared_ptr<Panier> panier,
        std::optional<QString> libelleBouton,
        std::function<void()> surEncaisser,
        QWidget *parent = nullptr);
    ~TotauxPanier() override;

    // The balance shows only when `reglement` is not cash.
    void dessiner(const L &l, const QString &reglement, const std::optional<QString> &erreur);

private:
    Fournisseurs &m_fournisseurs;
    const std::shared_ptr<Panier> m_panier;
    const std::optional<QString> m_libelleBouton;
    QLabel *const m_libelleTotal;
    QLabel *const m_total;
    QLabel *const m_soit;
    LigneTotalPanier *const m_ligneRecu;
    LigneTotalPanier *const m_bandeRendu;
    LigneTotalPanier *const m_bandeReste;
    QLabel *const m_message;
    BoutonDegrade *const m_encaisser;
};
