/*
 * Merges a till article with the packaging its caller picked into one ArticleVente; any nature
 * other than exactly "service" makes it stockable.
 */
#include "donnees/base/ArticleCaisse.h"

ArticleVente articleVente(const ArticleCaisse &article, const Conditionnement &conditionnement)
{
    return ArticleVente{
        .articleId = article.article.id,
        .photo = article.article.photo,
        .conditionnementId = conditionnement.id,
        .nom = article.article.nom,
        .conditionnement = conditionnement.nom,
        .prixVente = conditionnement.prixVente,
        .devisePrix = conditionnement.devisePrix,
        .facteur = conditionnement.facteur,
        .stockable = article.article.nature != u"service",
    };
}
