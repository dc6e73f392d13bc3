#pragma once

#include <cstdint>

#include "domaine/ArticleVente.h"
#include "domaine/Decimal.h"

// One cart line: an article in one packaging, its quantity and its unit price in minor units of the cart currency.
// Lines are made and changed by Panier only.
struct LignePanier {
    ArticleVente article;
    Decimal quantite;
    std::int64_t prixUnitaire = 0;
    // The price was typed by hand: it survives a change of rate.
    bool prixModifie = false;

    friend bool operator==(const LignePanier &, const LignePanier &) = default;
};
