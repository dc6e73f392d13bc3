/*
 * Checks that articleVente merges an article and one chosen packaging into a single sale line, and
 * that the article's nature decides whether the line is stockable.
 */
#include "donnees/base/ArticleCaisse.h"

#include <gtest/gtest.h>

namespace
{

TEST(ArticleVente_, PrendLeConditionnementChoisiEtLaNature)
{
    ArticleCaisse article;
    article.article.id = QStringLiteral("a1");
    article.article.nom = QStringLiteral("Savon");
    article.article.nature = QStringLiteral("marchandise");
    article.article.photo = QStringLiteral("p.jpg");
    const Conditionnement carton{ .id = QStringLiteral("c2"),
        .articleId = QStringLiteral("a1"),
        .nom = QStringLiteral("Carton"),
        .facteur = QStringLiteral("24"),
        .prixVente = 4800,
        .devisePrix = QStringLiteral("USD"),
        .estUniteBase = false };
    const ArticleVente vente = articleVente(article, carton);
    // The id, name and photo come from the article; the packaging label, price, currency and
    // factor come from the carton.
    EXPECT_EQ(vente,
        (ArticleVente{ .articleId = QStringLiteral("a1"),
            .photo = QStringLiteral("p.jpg"),
            .conditionnementId = QStringLiteral("c2"),
            .nom = QStringLiteral("Savon"),
            .conditionnement = QStringLiteral("Carton"),
            .prixVente = 4800,
            .devisePrix = QStringLiteral("USD"),
            .facteur = QStringLiteral("24"),
            .stockable = true }));

    // Only the nature changes, with the same carton, so the flag cannot depend on the packaging.
    article.article.nature = QStringLiteral("service");
    EXPECT_FALSE(articleVente(article, carton).stockable);
}

}
