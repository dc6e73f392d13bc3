#pragma once

#include <QCoroTask>
#include <cstdint>
#include <optional>
#include <vector>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
#include "ui/widgets/PageEcran.h"

class BoutonDegrade;
class Bouton;
class ChampTexte;
class ChoixConditionnement;
class Fournisseurs;
class ListeCharges;
class ListeMatieres;
class QHBoxLayout;
class QLabel;
class TuileProduit;

// The planning of a production batch: the finished product, the target quantity and its packaging, the planned
// materials with their quantities and prices and the extra costs, all in the main currency, with the planned cost
// as the user types. "Créer la prévision" writes the batch offline, then the batch sheet takes this screen's place.
// UI thread.
class EcranNouveauLot final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranNouveauLot)

public:
    explicit EcranNouveauLot(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranNouveauLot() override;

    [[nodiscard]] const std::optional<Article> &produit() const;
    [[nodiscard]] ChoixConditionnement *conditionnement() const;
    // The planned materials' article ids, in order.
    [[nodiscard]] QStringList matieres() const;
    [[nodiscard]] ListeCharges *charges() const;
    [[nodiscard]] std::int64_t coutPrevu() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    [[nodiscard]] bool occupe() const;

    QCoro::Task<> choisirProduit(Article article);
    // Opens the raw-material picker and appends what it answers, each in its base unit.
    QCoro::Task<> ajouterMatieres();
    QCoro::Task<> creer();

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    QCoro::Task<> chargerProduits();
    void recalculer();
    void definirErreur(std::optional<QString> erreur);
    void placerPanneau();

    Fournisseurs &m_fournisseurs;
    const QString m_devise;
    QLabel *const m_titreProduit;
    QWidget *const m_bande;
    QHBoxLayout *const m_bandeDisposition;
    QWidget *const m_saisieProduit;
    ChampTexte *const m_quantiteVisee;
    ChoixConditionnement *const m_conditionnement;
    QLabel *const m_titreMatieres;
    QLabel *const m_aucuneMatiere;
    ListeMatieres *const m_listeMatieres;
    Bouton *const m_ajouterMatieres;
    QLabel *const m_titreCharges;
    ListeCharges *const m_charges;
    QWidget *const m_panneau;
    QLabel *const m_libelleCout;
    QLabel *const m_cout;
    QLabel *const m_erreur;
    BoutonDegrade *const m_creer;
    std::vector<TuileProduit *> m_tuiles;
    std::optional<Article> m_produit;
    std::optional<QString> m_texteErreur;
    std::int64_t m_coutPrevu = 0;
    bool m_occupe = false;
};
