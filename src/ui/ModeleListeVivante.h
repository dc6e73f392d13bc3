#pragma once

#include <QAbstractListModel>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

// A list model over the rows of a live query: each new result replaces the rows. When the keys are the same, in the
// same order, only the changed rows are announced, so views keep their selection and scroll position.
template <typename Ligne, typename Cle> class ModeleListeVivante : public QAbstractListModel
{
public:
    using Donnee = std::function<QVariant(const Ligne &, int role)>;
    using ExtraireCle = std::function<Cle(const Ligne &)>;

    ModeleListeVivante(ExtraireCle cle, Donnee donnee, QObject *parent = nullptr)
        : QAbstractListModel(parent)
        , m_cle(std::move(cle))
        , m_donnee(std::move(donnee))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lignes.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= int(m_lignes.size()))
            return {};
        return m_donnee(m_lignes[std::size_t(index.row())], role);
    }

    [[nodiscard]] const std::vector<Ligne> &lignes() const
    {
        return m_lignes;
    }

    [[nodiscard]] const Ligne &ligne(int rang) const
    {
        return m_lignes.at(std::size_t(rang));
    }

    void remplacer(std::vector<Ligne> nouvelles)
    {
        if (memesCles(nouvelles)) {
            // From the first row that differs to the last (every row for a type without ==): a load that found the
            // same rows repaints nothing.
            int premier = 0;
            int dernier = int(nouvelles.size()) - 1;
            if constexpr (std::equality_comparable<Ligne>) {
                while (premier <= dernier && nouvelles[std::size_t(premier)] == m_lignes[std::size_t(premier)])
                    ++premier;
                while (dernier >= premier && nouvelles[std::size_t(dernier)] == m_lignes[std::size_t(dernier)])
                    --dernier;
            }
            m_lignes = std::move(nouvelles);
            if (premier <= dernier)
                Q_EMIT dataChanged(index(premier), index(dernier));
            return;
        }
        beginResetModel();
        m_lignes = std::move(nouvelles);
        endResetModel();
    }

private:
    bool memesCles(const std::vector<Ligne> &nouvelles) const
    {
        if (nouvelles.size() != m_lignes.size())
            return false;
        for (std::size_t i = 0; i < nouvelles.size(); ++i) {
            if (!(m_cle(nouvelles[i]) == m_cle(m_lignes[i])))
                return false;
        }
        return true;
    }

    ExtraireCle m_cle;
    Donnee m_donnee;
    std::vector<Ligne> m_lignes;
};
