#pragma once

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "domaine/StatutStock.h"
#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/tables/CategoriesTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class ChampTexte;
class DelegueProduit;
class PhotosCartes;
class Fournisseurs;
class Puce;
class QComboBox;
class QLabel;
class QListView;
template <typename Ligne, typename Cle> class ModeleListeVivante;

// The products tab: the active articles of the current agency with their base price and stock status, a search,
// a category and a status filter, the product sheet on a tap and, with the right "gerer_produits", the creation
// form. The list is read again on its own triggers only (a change of agency or of the search text, the return from
// a sheet, a successful creation), never merged: a load that ends after a newer one was shown is dropped. Filters
// run in memory. UI thread.
class EcranProduits final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranProduits)

public:
    // Reads the articles of an agency for a search text.
    using SourceArticles = std::function<QCoro::Task<std::vector<ArticleCaisse>>(QString agenceId, QString recherche)>;

    explicit EcranProduits(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranProduits() override;

    // Replaces the store's till search as the source of the articles (before the first load); empty: the store.
    void definirSource(SourceArticles source);

    [[nodiscard]] const std::vector<ArticleCaisse> &articles() const;
    [[nodiscard]] const std::vector<Category> &categories() const;
    // The articles the list shows, after the filters.
    [[nodiscard]] const std::vector<ArticleCaisse> &articlesMontres() const;
    [[nodiscard]] QListView *liste() const;
    [[nodiscard]] int chargementsEnCours() const;

    // Reads the articles and the categories for the agency and shows them, unless a newer load was shown first.
    QCoro::Task<> charger(QString agenceId);
    // Pushes the product sheet; the list is read again when it closes.
    QCoro::Task<> ouvrir(ArticleCaisse article, QString agenceId);
    // Pushes the creation form; the list is read again after a successful save.
    QCoro::Task<> ajouterProduit(QString agenceId);

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void suivreAgence();
    void filtrer();
    void choisirStatut(StatutStock statut);
    void remplirCategories();
    void actualiserDroits();
    void placerBouton();
    [[nodiscard]] QVariant donnee(const ArticleCaisse &article, int role) const;
    [[nodiscard]] QString prix(const ArticleCaisse &article) const;

    Fournisseurs &m_fournisseurs;
    QLabel *const m_attente;
    QWidget *const m_contenu;
    QLabel *const m_titre;
    ChampTexte *const m_recherche;
    QWidget *const m_ligneCategorie;
    QLabel *const m_libelleCategorie;
    QComboBox *const m_categorie;
    QList<Puce *> m_puces;
    QListView *const m_liste;
    DelegueProduit *const m_delegue;
    ModeleListeVivante<ArticleCaisse, QString> *const m_modele;
    Bouton *const m_ajouter;

    SourceArticles m_source;
    std::vector<ArticleCaisse> m_articles;
    std::vector<ArticleCaisse> m_montres;
    std::vector<Category> m_categories;
    std::optional<QString> m_filtreCategorie;
    std::optional<StatutStock> m_filtreStatut;
    std::optional<QString> m_agence;
    quint64 m_demandes = 0; // loads started
    quint64 m_montre = 0; // number of the load shown
    int m_enCours = 0;
    bool m_pageOuverte = false;
    PhotosCartes *const m_photos;
};
