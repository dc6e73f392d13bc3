#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/tables/CategoriesTable.h"
#include "l10n/L.h"
#include "ui/widgets/PageEcran.h"

#include <nlohmann/json.hpp>

class Bouton;
class ChampTexte;
class Fournisseurs;
class QComboBox;
class QGridLayout;
class LibelleChamp;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Creates a product or edits one, online only: its fields, the price of its base unit, new selling units and a
// photo are sent as one multipart form, then a synchronisation brings the article back into the store. Closes with
// true after a save, false on "Annuler". Prices are read in one currency (the base packaging's, else the company's
// main one); a price that cannot be read stops the save with a message. The photo is decoded when it is picked,
// scaled to fit 1200 × 1200 and sent as JPEG at quality 80. UI thread.
class EcranFormulaireProduit final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranFormulaireProduit)

public:
    using Resultat = bool;

    static constexpr int cotePhotoMax = 1200;
    static constexpr int qualitePhoto = 80;

    EcranFormulaireProduit(Fournisseurs &fournisseurs,
        std::vector<Category> categories,
        std::optional<ArticleCaisse> article,
        QWidget *parent = nullptr);
    ~EcranFormulaireProduit() override;

    [[nodiscard]] bool enregistrement() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    // The picked photo as it will be sent (JPEG), empty without one.
    [[nodiscard]] const QByteArray &photo() const;
    [[nodiscard]] int nombreUnites() const;

    // Appends an empty selling-unit row.
    void ajouterUnite();
    // Opens the file dialog on the pictures folder; a chosen file goes to prendrePhoto.
    void choisirPhoto();
    // Decodes the file, scales it and keeps it as JPEG; refuses with a message what is not a readable image.
    bool prendrePhoto(const QString &chemin);
    // Validates, sends, synchronises, closes. Does nothing while a save runs.
    QCoro::Task<> enregistrer();

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    struct LigneUnite {
        ChampTexte *nom;
        ChampTexte *facteur;
        ChampTexte *prix;
    };
    using Message = std::function<QString(const L &)>;

    [[nodiscard]] bool prixPermis() const;
    void actualiserPrix();
    void definirErreur(Message message);
    void afficherErreur();
    void montrerErreursChamps(const std::exception_ptr &erreur);
    void afficherNomPhoto();

    Fournisseurs &m_fournisseurs;
    const std::vector<Category> m_categories;
    const std::optional<ArticleCaisse> m_article;
    QScrollArea *const m_defilement;
    QWidget *const m_formulaire;
    QVBoxLayout *const m_colonne;
    ChampTexte *const m_nom;
    ChampTexte *const m_reference;
    QWidget *const m_blocCategorie;
    LibelleChamp *const m_libelleCategorie;
    QComboBox *const m_categorie;
    QWidget *const m_blocNature;
    LibelleChamp *const m_libelleNature;
    QComboBox *const m_nature;
    ChampTexte *const m_unite;
    ChampTexte *const m_seuil;
    ChampTexte *const m_prix;
    QLabel *const m_titreUnites;
    QLabel *const m_aideUnites;
    QGridLayout *const m_grilleUnites;
    Bouton *const m_ajouterUnite;
    LibelleChamp *const m_titrePhoto;
    QLabel *const m_fichierPhoto;
    Bouton *const m_choisirPhoto;
    QLabel *const m_erreur;
    Bouton *const m_annuler;
    Bouton *const m_enregistrer;

    QList<LigneUnite> m_unites;
    std::optional<QString> m_categorieChoisie;
    QByteArray m_photo;
    QString m_nomPhoto;
    Message m_message;
    bool m_occupe = false;
};

constexpr Texte texteAjouterProduit{ u"Ajouter un produit", u"Add a product", u"Ongeza bidhaa" };
