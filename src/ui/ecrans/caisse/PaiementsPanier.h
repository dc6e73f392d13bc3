#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <memory>

class Bouton;
class ChampTexte;
class Fournisseurs;
class L;
class Panier;
class QComboBox;
class QLabel;
class QVBoxLayout;
class RangeePaiementPanier;
class RangeePuces;

// The payments of the cart sheet: the settlement (cash, deposit, credit), the currency, mode and amount of a
// payment, "Payer le reste" and the payments made. Changes the cart in place. UI thread.
class PaiementsPanier final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaiementsPanier)

public:
    // `reglement`: the settlement it starts from, a code of typeReglement.
    PaiementsPanier(
        Fournisseurs &fournisseurs, std::shared_ptr<Panier> panier, QString reglement, QWidget *parent = nullptr);
    ~PaiementsPanier() override;

    [[nodiscard]] const QString &reglement() const;
    void dessiner(const L &l);

Q_SIGNALS:
    // A payment came or went, or a currency or mode was chosen: the sheet draws again.
    void change();
    // Another settlement was chosen.
    void reglementChange();
    // A payment could not be read or converted; the cart is unchanged.
    void refus(std::exception_ptr erreur, const char *action);

private:
    [[nodiscard]] QStringList devisesPaiement() const;
    void choisirReglement(int index);
    void ajouterPaiement();
    void payerLeReste();
    void retirerPaiement(qsizetype index);

    Fournisseurs &m_fournisseurs;
    const std::shared_ptr<Panier> m_panier;
    QString m_devise;
    QString m_mode;
    QString m_reglement;

    QLabel *const m_titre;
    RangeePuces *const m_reglements;
    QLabel *const m_aide;
    QWidget *const m_saisie;
    RangeePuces *const m_devises;
    QComboBox *const m_modes;
    ChampTexte *const m_montant;
    Bouton *const m_ajouter;
    Bouton *const m_payerReste;
    QWidget *const m_paiements;
    QVBoxLayout *const m_colonnePaiements;
    QList<RangeePaiementPanier *> m_rangees;
};
