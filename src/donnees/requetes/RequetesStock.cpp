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

QCoro::Task<std::vector<Article>> RequetesStock::articles(QStringList ids) const
{
    const auto &articles = m_base.articles();
    std::vector<QString> valeurs(ids.begin(), ids.end());
    QCoro::Task<std::vector<Article>> lecture =
        m_base.lire(Select(articles).filtrer(articles.col(&Article::id).dans(valeurs)));
    co_return co_await std::move(lecture);
}
