#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "ui/widgets/Traduisible.h"

class Carte;
class CarteDegrade;
class EnTeteSection;
class Fournisseurs;
class L;
class LigneListe;
class QLabel;
class QScrollArea;
class QToolButton;
template <class T> class Vivant;
struct Article;
struct MetaData;
struct Solde;
struct Vente;

// The page of the "Plus" tab: a header with a button to the synchronisation screen, the card of who is logged in
// and where, and three sections of entries to every screen without a tab of its own, chosen by rights, company
// type and currencies. The sales card, the stock, synchronisation and rate entries carry live figures. Built once;
// whenever a value it follows changes, its entries are shown, hidden and filled in place. UI thread.
class PagePlus final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagePlus)

public:
    explicit PagePlus(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~PagePlus() override;

    // The object names of the big cards and entries shown, in order.
    [[nodiscard]] QStringList entrees() const;
    // Pushes a new full-screen page over the home shell; its result is ignored.
    void ouvrir(const std::function<QWidget *()> &fabrique);

protected:
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;
    void showEvent(QShowEvent *evenement) override;

private:
    // A big tappable card: icon square, bold title, muted subtitle.
    struct GrandeCarte {
        Carte *carte;
        QLabel *carre;
        QLabel *titre;
        QLabel *sousTitre;
    };
    // An entry of a group, with the divider drawn above it (none for the group's first).
    struct Rangee {
        LigneListe *ligne;
        QWidget *trait;
    };

    GrandeCarte grandeCarte(const char *nom, std::function<void()> surTap);
    LigneListe *entree(const char *nom, const QString &icone, const QColor &couleur, std::function<void()> surTap);
    // One card stacking its entries with a thin divider between each and the next.
    Carte *groupe(const std::vector<LigneListe *> &entrees, std::vector<Rangee> &rangees);
    // A divider shows between two entries shown.
    static void montrerRangees(const std::vector<Rangee> &rangees);
    [[nodiscard]] std::function<void()> ouvrirPar(std::function<QWidget *()> fabrique);
    void actualiser();
    void miseAJour();
    void restyler();
    void afficherProfil(const QStringList &couleurs,
        const QString &nom,
        const QString &entreprise,
        const std::optional<QString> &agence);
    void suivreAgence(const std::optional<QString> &agence);
    void actualiserVentes();
    void actualiserAlertes();
    void actualiserDerniereSynchro();

    Fournisseurs &m_fournisseurs;
    QScrollArea *const m_defilement;
    QWidget *const m_contenu;
    QLabel *const m_titre;
    QToolButton *const m_boutonSynchro;
    QWidget *const m_interieurProfil;
    CarteDegrade *const m_profil;
    QLabel *const m_initiales;
    QLabel *const m_nomUtilisateur;
    QLabel *const m_nomEntreprise;
    QLabel *const m_nomAgence;
    // Made in this order, which is also the order of the focus chain.
    std::vector<Rangee> m_rangeesGestion;
    std::vector<Rangee> m_rangeesSysteme;
    EnTeteSection *const m_sectionPrincipale;
    const GrandeCarte m_ventes;
    const GrandeCarte m_achats;
    EnTeteSection *const m_sectionGestion;
    LigneListe *const m_stock;
    LigneListe *const m_categories;
    LigneListe *const m_clients;
    LigneListe *const m_mouvements;
    LigneListe *const m_statistiques;
    LigneListe *const m_tableauProprietaire;
    Carte *const m_gestion;
    EnTeteSection *const m_sectionSysteme;
    LigneListe *const m_synchronisation;
    LigneListe *const m_taux;
    LigneListe *const m_utilisateurs;
    LigneListe *const m_monEntreprise;
    LigneListe *const m_profilEntree;
    Carte *const m_systeme;
    // Every big card and entry, in the order they show.
    const std::vector<QWidget *> m_entrees;
    bool m_traduit = false;
    std::optional<QString> m_agenceSuivie;
    Vivant<std::vector<Vente>> *m_ventesDuJour = nullptr;
    Vivant<std::vector<std::tuple<Article, Solde>>> *m_soldes = nullptr;
    Vivant<std::optional<MetaData>> *m_derniereSynchro = nullptr;
};
