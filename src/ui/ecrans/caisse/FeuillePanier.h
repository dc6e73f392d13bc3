#pragma once

#include <QCoroTask>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "domaine/Decimal.h"
#include "domaine/Panier.h"
#include "donnees/base/tables/ClientsTable.h"
#include "donnees/sync/VenteLocale.h"
#include "ui/widgets/Traduisible.h"

class Fournisseurs;

// What the opener gives the cart sheet; fixed for the sheet's life.
struct ParametresPanier {
    // Edited in place: the opener sees every change after the sheet closes.
    std::shared_ptr<Panier> panier;
    QString agenceId;
    // Agency stock in base units by article id; the till's own map, read at each redraw.
    std::shared_ptr<const QHash<QString, Decimal>> stocks;
    // Called once with every recorded sale, even when the sheet has closed meanwhile.
    std::function<void(VenteLocale)> surVente;
    std::optional<Client> client;
    // Edit mode: the checkout hands the cart and the chosen customer's id to this instead of recording a sale.
    std::function<QCoro::Task<>(Panier, std::optional<QString>)> surValider;
    std::optional<QString> libelleBouton;
    // The settlement the sheet starts from (a code of typeReglement); cash when absent.
    std::optional<QString> reglement;
    // Edit mode: the part of the given cart's balance that only the conversion of its payments at the cart's rate
    // made (they were taken at another rate). A cash checkout leaves it unpaid while those payments are all still in
    // the cart, instead of adding a payment nobody made.
    std::int64_t resteDeConversion = 0;
};

class Bouton;
class CadreFeuille;
class Carte;
class L;
class LignesPanier;
class PaiementsPanier;
class QLabel;
class TotauxPanier;

// The cart sheet: lines, packagings and prices, customer, settlement and payments, checkout. Opened as a bottom
// sheet. UI thread.
//
// Drawing never throws: an amount whose currency cannot be formatted or converted is shown as it is, with its code,
// and logged. A recorded sale always reaches surVente, even when the sheet closed while the write ran.
class FeuillePanier final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuillePanier)

public:
    FeuillePanier(Fournisseurs &fournisseurs, ParametresPanier parametres, QWidget *parent = nullptr);
    ~FeuillePanier() override;

    // The opener changed the cart behind the sheet (a new rate repriced it): draw the figures again.
    void rafraichir();

    // A checkout or the customer chooser runs.
    [[nodiscard]] bool occupe() const;
    // The packagings of the cart's articles have been read.
    [[nodiscard]] bool conditionnementsCharges() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;
    void showEvent(QShowEvent *evenement) override;

private:
    [[nodiscard]] Panier &panier() const;
    [[nodiscard]] bool modeEdition() const;

    void redessiner();
    void dessiner(const L &l);
    void dessinerClient(const L &l);
    void afficherErreur(const std::exception_ptr &erreur, const char *action);

    QCoro::Task<> choisirClient();
    QCoro::Task<> encaisser();
    QCoro::Task<> annulerPanier();
    void fermerFeuille();

    Fournisseurs &m_fournisseurs;
    const ParametresPanier m_parametres;

    // State of the open sheet; lost when it closes (the cart keeps its lines and payments).
    std::optional<Client> m_client;
    // The payments of the cart as given, for resteDeConversion.
    const QList<Paiement> m_paiementsDeDepart;
    std::optional<QString> m_erreur;
    // A checkout or the customer chooser runs.
    bool m_occupe = false;

    CadreFeuille *const m_cadre;
    Bouton *const m_annulerPanier;
    QLabel *const m_vide;
    LignesPanier *const m_lignes;
    Carte *const m_tuileClient;
    QLabel *const m_avatarClient;
    QLabel *const m_titreClient;
    QLabel *const m_nomClient;
    QLabel *const m_chevron;
    PaiementsPanier *const m_paiements;
    TotauxPanier *const m_totaux;
};
