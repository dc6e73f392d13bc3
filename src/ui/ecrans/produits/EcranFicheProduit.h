#pragma once

#include <QCoroTask>
#include <vector>

#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/tables/CategoriesTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Fournisseurs;
class QFrame;
class QLabel;

// The read-only sheet of one article as the product list loaded it: photo, name, reference, category, nature, the
// stock at the current agency with its status and the base unit's price. It does not read the store, so its
// figures stay those of the list's last load. "Historique" opens the article's movements; with the right
// "gerer_produits" the edit button opens the form while connected and reads "Disponible en ligne" otherwise; after
// a successful edit the sheet closes, so that the list reads the article again. UI thread.
class EcranFicheProduit final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranFicheProduit)

public:
    EcranFicheProduit(
        Fournisseurs &fournisseurs, ArticleCaisse article, std::vector<Category> categories, QWidget *parent = nullptr);
    ~EcranFicheProduit() override;

    [[nodiscard]] const ArticleCaisse &article() const;

    // Pushes the article's movements.
    void historique();
    // Pushes the edit form; closes the sheet when it returns true.
    QCoro::Task<> modifier();

protected:
    void retranslate(const L &l) override;

private:
    [[nodiscard]] bool connecte() const;

    Fournisseurs &m_fournisseurs;
    const ArticleCaisse m_article;
    const std::vector<Category> m_categories;
    QWidget *const m_photo;
    QLabel *const m_nom;
    QLabel *const m_reference;
    QLabel *const m_categorie;
    QLabel *const m_nature;
    QFrame *const m_carteStock;
    QLabel *const m_titreStock;
    QLabel *const m_quantite;
    QLabel *const m_statut;
    QFrame *const m_cartePrix;
    QLabel *const m_titrePrix;
    QLabel *const m_prix;
    QLabel *const m_unitePrix;
    Bouton *const m_historique;
    Bouton *const m_modifier;
    bool m_formulaireOuvert = false;
};
