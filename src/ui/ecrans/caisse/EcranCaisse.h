#pragma once

#include <QString>
#include <cstdint>

#include "domaine/ArticleVente.h"

struct ArticleCaisse;
struct Conditionnement;
class L;

// The cart's view of one packaging of a till article: its price, currency and factor; a service moves no stock.
[[nodiscard]] ArticleVente articleVente(const ArticleCaisse &article, const Conditionnement &conditionnement);

// The label of an article nature; any code but the three known ones (the empty text included) reads as materials.
[[nodiscard]] QString libelleNature(const L &l, const QString &nature);

// An amount in minor units as the plain text of its major units ("123.4", "12", "-0.5"): no grouping, no symbol,
// no trailing zeros. Throws the currency's argument error for an unknown currency.
[[nodiscard]] QString enMajeur(std::int64_t mineur, const QString &devise);
