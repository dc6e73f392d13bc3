#pragma once

#include <QString>
#include <optional>

enum class StatutStock { suffisant, faible, rupture };

// The stock status of an article: none for a service; the quantity (absent or unreadable: 0) at 0 or below gives
// rupture, at most the alert threshold gives faible, otherwise suffisant. Never throws.
[[nodiscard]] std::optional<StatutStock> statutStock(
    const QString &nature, const std::optional<QString> &seuilAlerte, const std::optional<QString> &quantite);

// The same for a stored article record (any type with `nature` and `seuilAlerte` members).
template <typename ArticleRecord>
requires requires(const ArticleRecord &a)
{
    a.nature;
    a.seuilAlerte;
}
[[nodiscard]] std::optional<StatutStock> statutStock(
    const ArticleRecord &article, const std::optional<QString> &quantite)
{
    return statutStock(article.nature, article.seuilAlerte, quantite);
}
