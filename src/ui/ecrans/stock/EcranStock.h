#pragma once

#include <QCoroTask>
#include <optional>
#include <tuple>
#include <vector>

#include "donnees/base/tables/AlertesTable.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/SoldesTable.h"
#include "l10n/L.h"
#include "ui/widgets/PageEcran.h"

class DelegueStock;
class Fournisseurs;
class ModeleStock;
class QLabel;
class QListView;
class QStandardItemModel;
class RangeePuces;
template <class T> class Vivant;

// The current agency's balances as the local store holds them, in three views: all, strictly below the alert
// threshold, and the discrepancies the server reported. A user with the right "ajuster_stock" adjusts a balance
// while connected: a direct server call, then a synchronisation whose result goes to the phase machine; the new
// balance arrives through that pull. The screen writes nothing locally. UI thread.
class EcranStock final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranStock)

public:
    enum class Vue { tous, sousLeSeuil, ecarts };

    explicit EcranStock(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranStock() override;

    [[nodiscard]] Vue vue() const;
    void choisirVue(Vue vue);
    [[nodiscard]] QListView *liste() const;
    [[nodiscard]] QListView *listeEcarts() const;
    [[nodiscard]] ModeleStock *modele() const;
    [[nodiscard]] QStandardItemModel *modeleEcarts() const;
    [[nodiscard]] DelegueStock *delegue() const;
    // The adjustment button of a shown row, in the list's viewport; empty when the row has none.
    [[nodiscard]] QRect zoneBouton(int rang) const;

    // Asks for a quantity and a reason, then sends them. A cancelled dialog or a quantity of 0 sends nothing.
    QCoro::Task<> ajuster(QString agenceId, Article article);

protected:
    void retranslate(const L &l) override;

private:
    void suivreAgence();
    void actualiserSoldes();
    void actualiserEcarts();
    void actualiserVue();
    void surAjuster(int rang);
    // Names the discrepancies' articles once the one-shot read answers, unless the alerts changed meanwhile.
    QCoro::Task<> nommerEcarts(std::vector<Alerte> alertes, int generation);

    Fournisseurs &m_fournisseurs;
    RangeePuces *const m_vues;
    QListView *const m_liste;
    QListView *const m_listeEcarts;
    QLabel *const m_vide;
    ModeleStock *const m_modele;
    QStandardItemModel *const m_modeleEcarts;
    DelegueStock *const m_delegue;
    Vue m_vue = Vue::tous;
    std::optional<QString> m_agence;
    bool m_agenceConnue = false;
    Vivant<std::vector<std::tuple<Article, Solde>>> *m_flux = nullptr;
    Vivant<std::vector<Alerte>> *m_alertes = nullptr;
    int m_generationEcarts = 0;
};

// The screen's title, which the "Plus" page shows on its entry.
constexpr Texte texteStock{ u"Stock", u"Stock", u"Hisa" };
