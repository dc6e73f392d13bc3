#pragma once

#include <QCoroTask>
#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class Bouton;
class BoutonDegrade;
class CadreFeuille;
class Fournisseurs;
class ListeMatieres;
class QLabel;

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
    QCoro::Task<> charger();
    void definirErreur(std::optional<QString> erreur);
    void retranslate(const L &l) override;

    Fournisseurs &m_fournisseurs;
    const Lot m_lot;
    const std::vector<nlohmann::ordered_json> m_lignesPrevues;
    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    QLabel *const m_chargement;
    ListeMatieres *const m_liste;
    Bouton *const m_ajouter;
    QLabel *const m_erreur;
    BoutonDegrade *const m_valider;
    std::optional<QString> m_texteErreur;
    bool m_charge = false;
    bool m_occupe = false;
};
