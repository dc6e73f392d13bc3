#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// One packaging of an article as put in the cart. Plain immutable value made by the till.
struct ArticleVente {
    QString articleId;
    std::optional<QString> photo;
    QString conditionnementId;
    QString nom;
    QString conditionnement;
    // Catalogue price in minor units of devisePrix; absent when the packaging has no price.
    std::optional<std::int64_t> prixVente;
    // Absent: the cart currency.
    std::optional<QString> devisePrix;
    // Base units of the article in one unit of this packaging, as decimal text.
    QString facteur;
    // False for a service: only stockable articles move stock.
    bool stockable = true;

    friend bool operator==(const ArticleVente &, const ArticleVente &) = default;
};
