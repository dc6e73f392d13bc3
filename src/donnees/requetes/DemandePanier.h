#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "domaine/Decimal.h"

class Panier;

// What a cart asks of the agency's stock, read against the till's stock map. Pure; any thread.

// The quantity each article's lines ask for, in base units: every line of an article counts, whatever its packaging.
// A factor that does not read counts as 1.
[[nodiscard]] QHash<QString, Decimal> demandeParArticle(const Panier &panier);

// The stockable articles whose demand passes their stock (agency stock in base units by article id). An article
// without a stock in the map is never short: nothing is known to compare with.
[[nodiscard]] QSet<QString> articlesEnManque(const Panier &panier, const QHash<QString, Decimal> &stocks);
