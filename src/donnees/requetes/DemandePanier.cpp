/*
 * Adds up a cart's demand per article in base units, then compares it with the known stocks.
 */
#include "donnees/requetes/DemandePanier.h"

#include "domaine/Panier.h"

QHash<QString, Decimal> demandeParArticle(const Panier &panier)
{
    QHash<QString, Decimal> demande;
    // Two packs of factor 12 and three single units give 27.
    for (const LignePanier &ligne : panier.lignes())
        demande[ligne.article.articleId] += ligne.quantite * Decimal::lire(ligne.article.facteur).value_or(Decimal(1));
    return demande;
}

QSet<QString> articlesEnManque(const Panier &panier, const QHash<QString, Decimal> &stocks)
{
    QSet<QString> manques;
    if (stocks.isEmpty())
        return manques;
    const QHash<QString, Decimal> demande = demandeParArticle(panier);
    for (const LignePanier &ligne : panier.lignes()) {
        const ArticleVente &a = ligne.article;
        const auto stock = stocks.constFind(a.articleId);
        // Demand equal to the stock is not short. The whole article's demand is compared, so lines
        // that fit singly can still be short together.
        if (a.stockable && stock != stocks.cend() && demande.value(a.articleId) > *stock)
            manques.insert(a.articleId);
    }
    return manques;
}
