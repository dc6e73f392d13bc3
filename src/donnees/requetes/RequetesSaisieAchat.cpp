/*
 * Gathers the reads behind purchase entry: suppliers, single records by id, open batches and the
 * article search. All of them are one-time tasks except lotsOuverts, which stays live, so a batch
 * opened or closed meanwhile shows up in the list. Each call passes one request to the database
 * and keeps no state between calls.
 */
#include "donnees/requetes/RequetesSaisieAchat.h"

#include "domaine/Statuts.h"
#include "donnees/base/Base.h"

RequetesSaisieAchat::RequetesSaisieAchat(Base &base)
    : m_base(base)
{
}

QCoro::Task<std::vector<Fournisseur>> RequetesSaisieAchat::fournisseurs() const
{
    const auto &table = m_base.fournisseurs();
    return m_base.lire(Select(table).trierPar(table.col(&Fournisseur::nom).asc()));
}

QCoro::Task<std::optional<Fournisseur>> RequetesSaisieAchat::fournisseur(const QString &id) const
{
    const auto &table = m_base.fournisseurs();
    return m_base.lireUn(Select(table).filtrer(table.col(&Fournisseur::id).egal(id)));
}

QCoro::Task<std::optional<Article>> RequetesSaisieAchat::article(const QString &id) const
{
    const auto &table = m_base.articles();
    return m_base.lireUn(Select(table).filtrer(table.col(&Article::id).egal(id)));
}

QCoro::Task<std::optional<Lot>> RequetesSaisieAchat::lot(const QString &id) const
{
    const auto &table = m_base.lots();
    return m_base.lireUn(Select(table).filtrer(table.col(&Lot::id).egal(id)));
}

Vivant<std::vector<Lot>> *RequetesSaisieAchat::lotsOuverts(const QString &agenceId, QObject *parent) const
{
    const auto &table = m_base.lots();
    // Both conditions must hold, and any status other than these two excludes the batch. No sort
    // is set, so callers must not rely on an order.
    return m_base.surveiller(
        Select(table).filtrer(table.col(&Lot::agenceId).egal(agenceId)
            && table.col(&Lot::statut).dans({ QString(statutLot::prevision), QString(statutLot::enCours) })),
        parent);
}

QCoro::Task<std::vector<ArticleCaisse>> RequetesSaisieAchat::articles(QString agenceId, QString recherche) const
{
    return m_base.articlesCaisse(std::move(agenceId), std::move(recherche));
}
