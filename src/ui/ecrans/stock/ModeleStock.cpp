/*
 * Holds the balances as prepared entries and shows them through a list of entry numbers,
 * m_visibles, which filtrer() rebuilds when the balances or the view change. A row number is thus
 * a position in m_visibles and never directly one in m_entrees.
 */
#include "ui/ecrans/stock/ModeleStock.h"

#include "domaine/Decimal.h"
#include "domaine/Format.h"

ModeleStock::ModeleStock(QObject *parent)
    : QAbstractListModel(parent)
{
}

ModeleStock::~ModeleStock() = default;

bool ModeleStock::sousLeSeuil(const Article &article, const Solde &solde)
{
    if (!article.seuilAlerte)
        return false;
    // The values are stored as text and compared as numbers: as text "10" would come before "9".
    // With a threshold of 5, a balance of 4.5 is below it.
    const std::optional<Decimal> seuil = Decimal::lire(*article.seuilAlerte);
    const std::optional<Decimal> quantite = Decimal::lire(solde.quantite);
    return seuil && quantite && *quantite < *seuil;
}

void ModeleStock::remplacer(const std::vector<std::tuple<Article, Solde>> &soldes)
{
    beginResetModel();
    m_entrees.clear();
    m_entrees.reserve(soldes.size());
    for (const auto &[article, solde] : soldes) {
        Entree entree;
        entree.article = article;
        entree.solde = Format::quantite(solde.quantite) + u' ' + article.uniteBase;
        const std::optional<Decimal> quantite = Decimal::lire(solde.quantite);
        // A balance that does not read is not marked as negative.
        entree.negatif = quantite && quantite->signe() < 0;
        entree.sousLeSeuil = sousLeSeuil(article, solde);
        m_entrees.push_back(std::move(entree));
    }
    // The old numbers point into the entries just cleared, so they are rebuilt before the reset
    // ends and views read the rows again.
    filtrer();
    endResetModel();
}

void ModeleStock::definirVue(Vue vue)
{
    if (vue == m_vue)
        return;
    beginResetModel();
    m_vue = vue;
    filtrer();
    endResetModel();
}

ModeleStock::Vue ModeleStock::vue() const
{
    return m_vue;
}

void ModeleStock::filtrer()
{
    m_visibles.clear();
    m_visibles.reserve(m_entrees.size());
    // The order received is kept. If only entry 2 of three is below its threshold, m_visibles is
    // {2} and row 0 shows entry 2.
    for (int i = 0; i < int(m_entrees.size()); ++i) {
        if (m_vue == Vue::tous || m_entrees[std::size_t(i)].sousLeSeuil)
            m_visibles.push_back(i);
    }
}

const Article &ModeleStock::article(int rang) const
{
    return m_entrees.at(std::size_t(m_visibles.at(std::size_t(rang)))).article;
}

int ModeleStock::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visibles.size());
}

QVariant ModeleStock::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_visibles.size()))
        return {};
    const Entree &entree = m_entrees[std::size_t(m_visibles[std::size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return entree.article.nom;
    case RoleSolde:
        return entree.solde;
    case RoleNegatif:
        return entree.negatif;
    case RoleArticleId:
        return entree.article.id;
    default:
        return {};
    }
}
