#pragma once

#include <QCoroTask>
#include <QModelIndex>
#include <optional>
#include <vector>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class DelegueLot;
class EtatVide;
class PhotosCartes;
class Fournisseurs;
class Puce;
class QButtonGroup;
class QLabel;
class QListView;
template <class T> class Vivant;
template <typename Ligne, typename Cle> class ModeleListeVivante;

// The production tab of a workshop: the batches of the current agency (every batch without one), newest first,
// live, filtered by status in memory, and the way to plan a new batch. UI thread.
class EcranProduction final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranProduction)

public:
    // One card: the batch and its product when the device has it.
    struct LotAffiche {
        Lot lot;
        std::optional<Article> produit;
    };

    explicit EcranProduction(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranProduction() override;

    // None: every status.
    [[nodiscard]] const std::optional<QString> &filtreStatut() const;
    // The cards shown, in order (their batch ids).
    [[nodiscard]] QStringList lotsAffiches() const;
    // The card of a batch in the list's model (read its parts with DelegueLot's roles); invalid when not shown.
    [[nodiscard]] QModelIndex indexLot(const QString &lotId) const;

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void suivreAgence();
    QCoro::Task<> actualiser();
    void placerBouton();
    [[nodiscard]] QVariant donnee(const LotAffiche &lot, int role) const;

    Fournisseurs &m_fournisseurs;
    QLabel *const m_titre;
    QWidget *const m_filtres;
    QButtonGroup *const m_groupeFiltres;
    QList<Puce *> m_puces;
    EtatVide *const m_vide;
    QListView *const m_liste;
    DelegueLot *const m_delegue;
    ModeleListeVivante<LotAffiche, QString> *const m_modele;
    Bouton *const m_nouveau;
    Vivant<std::vector<Lot>> *m_lots = nullptr;
    std::optional<QString> m_agence;
    bool m_agenceSuivie = false;
    std::optional<QString> m_filtre;
    // Each refresh is numbered: a slower earlier one that ends late draws nothing.
    quint64 m_generation = 0;
    PhotosCartes *const m_photos;
};
