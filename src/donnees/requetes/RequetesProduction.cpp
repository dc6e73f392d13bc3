/*
 * Serves batches as live queries, and articles, packagings and balances as single reads. Most
 * methods only build a query and return the database's task. candidatsMatieres is the exception:
 * it is a coroutine that awaits up to two reads, one after the other, and joins their rows in
 * memory by article id.
 */
#include "donnees/requetes/RequetesProduction.h"

#include <QHash>

#include "donnees/base/Base.h"

RequetesProduction::RequetesProduction(Base &base)
    : m_base(base)
{
}

Vivant<std::vector<Lot>> *RequetesProduction::lots(const std::optional<QString> &agenceId, QObject *parent) const
{
    const auto &lots = m_base.lots();
    Select requete(lots);
    // No filter is added without an agency, which is how the batches of every agency come back.
    if (agenceId)
        requete.filtrer(lots.col(&Lot::agenceId).egal(*agenceId));
    requete.trierPar(lots.col(&Lot::creeLe).desc());
    return m_base.surveiller(std::move(requete), parent);
}

Vivant<std::optional<Lot>> *RequetesProduction::lot(const QString &id, QObject *parent) const
{
    const auto &lots = m_base.lots();
    return m_base.surveillerUn(Select(lots).filtrer(lots.col(&Lot::id).egal(id)), parent);
}

QCoro::Task<std::optional<Article>> RequetesProduction::article(QString id) const
{
    const auto &articles = m_base.articles();
    return m_base.lireUn(Select(articles).filtrer(articles.col(&Article::id).egal(id)));
}

QCoro::Task<std::vector<Article>> RequetesProduction::articles(std::vector<QString> ids) const
{
    const auto &articles = m_base.articles();
    // The rows do not follow the order of the ids, and an unknown id simply yields no row, so
    // callers must match results by id.
    return m_base.lire(Select(articles).filtrer(articles.col(&Article::id).dans(ids)));
}

QCoro::Task<std::vector<Article>> RequetesProduction::produitsFinis() const
{
    const auto &articles = m_base.articles();
    // An inactive article is left out even when it is a finished product: both filters must hold.
    return m_base.lire(Select(articles)
                           .filtrer(articles.col(&Article::actif).egal(true))
                           .filtrer(articles.col(&Article::nature).egal(QStringLiteral("produit_fini")))
                           .trierPar(articles.col(&Article::nom).asc()));
}

QCoro::Task<std::vector<Conditionnement>> RequetesProduction::conditionnements(QString articleId) const
{
    const auto &conditionnements = m_base.conditionnements();
    // The database does this sort on the stored text; RequetesPanier::parArticle is the place
    // where factors are ordered as numbers.
    return m_base.lire(Select(conditionnements)
                           .filtrer(conditionnements.col(&Conditionnement::articleId).egal(articleId))
                           .trierPar(conditionnements.col(&Conditionnement::facteur).asc()));
}

QCoro::Task<std::optional<Conditionnement>> RequetesProduction::conditionnementBase(QString articleId) const
{
    const auto &conditionnements = m_base.conditionnements();
    // The limit keeps this to one row when several packagings of the article are marked as base
    // unit.
    return m_base.lireUn(Select(conditionnements)
                             .filtrer(conditionnements.col(&Conditionnement::articleId).egal(articleId))
                             .filtrer(conditionnements.col(&Conditionnement::estUniteBase).egal(true))
                             .limiter(1));
}

QCoro::Task<std::optional<Conditionnement>> RequetesProduction::conditionnement(QString id) const
{
    const auto &conditionnements = m_base.conditionnements();
    return m_base.lireUn(Select(conditionnements).filtrer(conditionnements.col(&Conditionnement::id).egal(id)));
}

QCoro::Task<std::optional<Solde>> RequetesProduction::solde(QString agenceId, QString articleId) const
{
    const auto &soldes = m_base.soldes();
    // A balance is identified by agency and article together; no row gives none, which is not the
    // same as a balance of zero.
    return m_base.lireUn(Select(soldes)
                             .filtrer(soldes.col(&Solde::agenceId).egal(agenceId))
                             .filtrer(soldes.col(&Solde::articleId).egal(articleId)));
}

QCoro::Task<std::vector<CandidatMatiere>> RequetesProduction::candidatsMatieres(std::optional<QString> agenceId) const
{
    // The caller may drop this query object once the task started: only the database is kept.
    Base &base = m_base;
    const auto &articles = base.articles();
    auto lectureArticles = base.lire(
        Select(articles)
            .filtrer(articles.col(&Article::actif).egal(true))
            .filtrer(
                articles.col(&Article::nature)
                    .dans({ QStringLiteral("matiere"), QStringLiteral("marchandise"), QStringLiteral("produit_fini") }))
            .trierPar(articles.col(&Article::nom).asc()));
    // From this suspension on, only locals and the by-value argument are used: agenceId lives in
    // the coroutine's frame and is still valid when read below.
    const std::vector<Article> lus = co_await std::move(lectureArticles);
    QHash<QString, Solde> parArticle;
    // Without an agency the second read is skipped and the map stays empty, so every candidate
    // gets no balance.
    if (agenceId) {
        const auto &soldes = base.soldes();
        // One query brings all the agency's balances instead of one query per article; those of
        // articles not listed are never looked up.
        auto lectureSoldes = base.lire(Select(soldes).filtrer(soldes.col(&Solde::agenceId).egal(*agenceId)));
        std::vector<Solde> lusSoldes = co_await std::move(lectureSoldes);
        // The first row of an article wins.
        for (Solde &solde : lusSoldes) {
            // QHash::insert replaces an existing value, so without this test the last row would
            // win.
            if (!parArticle.contains(solde.articleId))
                parArticle.insert(solde.articleId, std::move(solde));
        }
    }
    std::vector<CandidatMatiere> candidats;
    candidats.reserve(lus.size());
    // Walking the articles, not the map, keeps the order by name and keeps articles that have no
    // balance. With articles A and B and a balance for B only, the result is A with none, then B
    // with its balance.
    for (const Article &article : lus) {
        const auto solde = parArticle.constFind(article.id);
        candidats.emplace_back(article, solde == parArticle.constEnd() ? std::nullopt : std::optional(*solde));
    }
    co_return candidats;
}
