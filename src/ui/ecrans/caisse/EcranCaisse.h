#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "domaine/ArticleVente.h"
#include "domaine/Decimal.h"
#include "domaine/Taux.h"
#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/tables/CategoriesTable.h"
#include "donnees/sync/VenteLocale.h"
#include "l10n/L.h"
#include "ui/ModeleListeVivante.h"
#include "ui/widgets/PageEcran.h"

struct ParametresPanier;
class Bouton;
class ChampTexte;
class DelegueCarteArticle;
class Fournisseurs;
class Panier;
class QLabel;
class QListView;
class QTimer;
class RangeePuces;

// The till, the home screen's second tab: the sellable articles of the current agency as a grid of cards, a search
// field that also takes scanned references, filter chips, one cart kept for the screen's whole life, and the cart
// sheet in which that cart is paid and recorded. Without a rate of the day it shows only a message; without a
// current agency, only "Synchronisation". UI thread.
//
// The cart is shared with an open cart sheet. The till reprices it when the rate of the day changes, inside its own
// handler of tauxLocalProvider's change signal (connected when the till is made, so before any sheet it opens), and
// then emits panierModifie(): a sheet that follows either redraws the figures checkout will record.
class EcranCaisse final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranCaisse)

public:
    using ModeleArticles = ModeleListeVivante<ArticleCaisse, QString>;

    explicit EcranCaisse(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranCaisse() override;

    // The cart; none until a redraw has had both a rate and an agency, and right after a sale until the next redraw.
    [[nodiscard]] std::shared_ptr<Panier> panier() const;
    // The articles of the last load applied, and those the grid shows (narrowed by the active filter).
    [[nodiscard]] const std::vector<ArticleCaisse> &articles() const;
    [[nodiscard]] const ModeleArticles &modele() const;
    [[nodiscard]] QListView *grille() const;
    // The card of an article in the grid's viewport coordinates, and its packagings button; empty when not shown.
    [[nodiscard]] QRect zoneCarte(const QString &articleId) const;
    [[nodiscard]] QRect zoneUnites(const QString &articleId) const;
    // What the till gave the last cart sheet it opened.
    [[nodiscard]] const ParametresPanier *parametresPanier() const;

    // Loads the articles of the agency for the search field's text. An answer that arrives after a newer load was
    // asked for is dropped, maps included. Gives the articles read, none when the read failed (logged; the previous
    // lists stay).
    QCoro::Task<std::optional<std::vector<ArticleCaisse>>> charger(QString agenceId);
    // A submitted search: a reference matching exactly one loaded article adds its base packaging and clears the field.
    QCoro::Task<> valider(QString agenceId, QString texte);
    // One more of this packaging in the cart. A price the rate cannot convert adds nothing and shows the reason.
    void ajouter(const ArticleCaisse &article, const Conditionnement &conditionnement);
    // The packaging chooser of an article, as a bottom sheet.
    void choisirConditionnement(const ArticleCaisse &article);
    // The cart sheet, until it closes however it closes.
    QCoro::Task<> ouvrirPanier(QString agenceId);
    // After a recorded sale: synchronisation when connected, the sold cart dropped, a new load, the saved-sale page.
    // Reached once per recorded sale, even when the sheet closed while the write ran; a sale already shown is not
    // shown again.
    void apresVente(QString agenceId, VenteLocale vente);

Q_SIGNALS:
    // A load was applied to the grid.
    void articlesCharges();
    // The cart's figures changed outside the sheet (a new rate of the day).
    void panierModifie();

protected:
    void retranslate(const L &l) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void dessinerPuces(const L &l);
    void appliquerFiltre();
    void disposerGrille();
    [[nodiscard]] const ArticleCaisse *articleA(const QPoint &position) const;
    [[nodiscard]] std::optional<QString> agenceCourante() const;
    [[nodiscard]] QString devisePrincipale() const;

    Fournisseurs &m_fournisseurs;
    QLabel *const m_message;
    QWidget *const m_corps;
    QLabel *const m_bandeau;
    ChampTexte *const m_recherche;
    RangeePuces *const m_puces;
    QListView *const m_grille;
    ModeleArticles *const m_modele;
    DelegueCarteArticle *const m_delegue;
    Bouton *const m_boutonPanier;
    QTimer *const m_appuiLong;

    std::optional<QString> m_filtreNature;
    std::optional<QString> m_filtreCategorie;
    std::vector<Category> m_categories;
    std::vector<ArticleCaisse> m_articles;
    // Shared with the open cart sheet, which reads it at each redraw.
    const std::shared_ptr<QHash<QString, Decimal>> m_stocks;
    QHash<QString, QString> m_noms;
    std::shared_ptr<Panier> m_panier;
    std::optional<Taux> m_taux;
    std::optional<QString> m_agenceChargee;
    // The chips as last drawn: their values, "" standing for "Tous".
    QStringList m_valeursPuces;
    bool m_pucesCategories = false;
    std::uint64_t m_demandes = 0;
    std::unique_ptr<ParametresPanier> m_parametresPanier;
    QSet<QString> m_ventesMontrees;
    QPersistentModelIndex m_appuye;
    bool m_appuiLongFait = false;
};
