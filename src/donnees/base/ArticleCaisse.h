#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "domaine/ArticleVente.h"
#include "tables/ArticlesTable.h"
#include "tables/ConditionnementsTable.h"

// One sellable article with its packagings and its stock at one agency (built by Base::articlesCaisse).
struct ArticleCaisse {
    Article article;
    Conditionnement conditionnementBase;
    std::vector<Conditionnement> autresConditionnements; // ascending by facteur compared as text
    std::optional<QString> stock; // decimal text in base units; none without a balance row
    bool operator==(const ArticleCaisse &) const = default;
};

// The cart's view of one packaging of a till article: its price, currency and factor; a service moves no stock.
[[nodiscard]] ArticleVente articleVente(const ArticleCaisse &article, const Conditionnement &conditionnement);
