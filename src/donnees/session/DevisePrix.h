#pragma once

#include <QString>

struct ArticleCaisse;
class Session;

// The company's main currency: the session company map's "devise_principale", "CDF" when it has none.
[[nodiscard]] QString devisePrincipale(const Session &session);

// The currency of an article's base price: its base packaging's, else the company's main currency. Without an
// article (a new product), the company's main currency.
[[nodiscard]] QString devisePrix(const ArticleCaisse *article, const Session &session);
