#pragma once

#include <QCoroTask>
#include <optional>
#include <vector>

#include "donnees/base/tables/LotsTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class EtatVide;
class Fournisseurs;
class QLabel;
class QVBoxLayout;
class RangeePuces;
template <class T> class Vivant;

// The production tab of a workshop: the batches of the current agency (every batch without one), newest first,
// live, filtered by status in memory, and the way to plan a new batch. UI thread.
class EcranProduction final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranProduction)

public:
    explicit EcranProduction(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranProduction() override;

    // None: every status.
    [[nodiscard]] const std::optional<QString> &filtreStatut() const;
    // The cards shown, in order (their batch ids).
    [[nodiscard]] QStringList lotsAffiches() const;

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void suivreAgence();
    QCoro::Task<> actualiser();
    void placerBouton();

    Fournisseurs &m_fournisseurs;
    QLabel *const m_titre;
    RangeePuces *const m_filtres;
    EtatVide *const m_vide;
    QWidget *const m_liste;
    QVBoxLayout *const m_listeDisposition;
    Bouton *const m_nouveau;
    Vivant<std::vector<Lot>> *m_lots = nullptr;
    std::optional<QString> m_agence;
    bool m_agenceSuivie = false;
    std::optional<QString> m_filtre;
    // Each refresh is numbered: a slower earlier one that ends late draws nothing.
    quint64 m_generation = 0;
};
