#pragma once

#include <QAbstractListModel>
#include <tuple>
#include <vector>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/SoldesTable.h"

// The agency's balances for the stock screen, all of them or only those strictly below their article's alert
// threshold. Each row's texts and flags are worked out once when the balances arrive, so that switching the view
// only swaps a list of row numbers. UI thread.
class ModeleStock final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleStock)

public:
    enum class Vue { tous, sousLeSeuil };
    enum Role {
        RoleSolde = Qt::UserRole + 1, // QString: the balance as shown, then the base unit
        RoleNegatif, // bool: the balance is below 0
        RoleArticleId, // QString
    };

    explicit ModeleStock(QObject *parent = nullptr);
    ~ModeleStock() override;

    // Strictly below the threshold: a threshold that reads and a balance under it. Unlike the stock status, a
    // balance equal to the threshold is not below it; no threshold, or one that does not read, never is.
    [[nodiscard]] static bool sousLeSeuil(const Article &article, const Solde &solde);

    void remplacer(const std::vector<std::tuple<Article, Solde>> &soldes);
    void definirVue(Vue vue);
    [[nodiscard]] Vue vue() const;
    [[nodiscard]] const Article &article(int rang) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Entree {
        Article article;
        QString solde;
        bool negatif = false;
        bool sousLeSeuil = false;
    };
    void filtrer();

    std::vector<Entree> m_entrees;
    std::vector<int> m_visibles;
    Vue m_vue = Vue::tous;
};
