/*
 * Feeds the stock screens with one agency's alerts as a live query, and with articles by id as a
 * single read.
 */
#include "donnees/requetes/RequetesStock.h"

#include "donnees/base/Base.h"

RequetesStock::RequetesStock(Base &base)
    : m_base(base)
{
}

Vivant<std::vector<Alerte>> *RequetesStock::alertes(const QString &agenceId, QObject *parent) const
{
    const auto &alertes = m_base.alertes();
    return m_base.surveiller(Select(alertes).filtrer(alertes.col(&Alerte::agenceId).egal(agenceId)), parent);
}

QCoro::Task<std::vector<Article>> RequetesStock::articles(const QStringList &ids) const
{
    const auto &articles = m_base.articles();
    const std::vector<QString> valeurs(ids.begin(), ids.end());
    // Rows come in no set order, and an id given twice yields its article once.
    return m_base.lire(Select(articles).filtrer(articles.col(&Article::id).dans(valeurs)));
}
