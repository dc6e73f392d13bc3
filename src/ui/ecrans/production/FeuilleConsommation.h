#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class Bouton;
class BoutonDegrade;
class CadreFeuille;
class ChampTexte;
class Fournisseurs;
class QLabel;
class QVBoxLayout;

// The bottom sheet that records what a running batch consumed: one line per planned material (in its planned
// packaging), more through the raw-material picker, each with the agency's stock for information. "Enregistrer"
// sends the positive quantities; a field that holds anything but a number above 0 (or nothing, or 0) stops the save
// with the material's name, so no typed quantity is lost. UI thread.
class FeuilleConsommation final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuilleConsommation)

public:
    FeuilleConsommation(Fournisseurs &fournisseurs,
        Lot lot,
        std::vector<nlohmann::ordered_json> lignesPrevues,
        QWidget *parent = nullptr);
    ~FeuilleConsommation() override;

    [[nodiscard]] bool charge() const;
    [[nodiscard]] bool occupe() const;
    // The article ids of the lines, in order.
    [[nodiscard]] QStringList articles() const;
    [[nodiscard]] std::optional<QString> erreur() const;

    // Adds the materials chosen in the picker, each in its base packaging.
    QCoro::Task<> plus();
    // Checks every field, then writes the consumption. Nothing while a save runs.
    QCoro::Task<> valider();

protected:
    void changeEvent(QEvent *evenement) override;

private:
    struct Ligne {
        Article article;
        Conditionnement conditionnement;
        ChampTexte *champ;
        QLabel *stock;
        QString quantiteStock; // base units at the batch's agency
    };

    QCoro::Task<> charger();
    // One line for the article in that packaging (its base one without), unless it is already listed.
    QCoro::Task<> ajouterLigne(QString articleId, std::optional<QString> conditionnementId);
    QCoro::Task<> lireStock(QString articleId);
    void ecrireStock(const Ligne &ligne);
    void definirErreur(std::optional<QString> erreur);
    void retranslate() override;

    Fournisseurs &m_fournisseurs;
    const Lot m_lot;
    const std::vector<nlohmann::ordered_json> m_lignesPrevues;
    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    QLabel *const m_chargement;
    QWidget *const m_liste;
    QVBoxLayout *const m_listeDisposition;
    Bouton *const m_ajouter;
    QLabel *const m_erreur;
    BoutonDegrade *const m_valider;
    std::vector<Ligne> m_lignes;
    std::optional<QString> m_texteErreur;
    bool m_charge = false;
    bool m_occupe = false;
};
