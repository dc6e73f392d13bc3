/*
 * Picks a currency by falling back step by step: the article's base packaging, then the session's
 * company, then "CDF"; an empty text counts as missing.
 */
#include "donnees/session/DevisePrix.h"

#include "donnees/base/ArticleCaisse.h"
#include "donnees/session/Session.h"

QString devisePrincipale(const Session &session)
{
    const QString devise = session.devisePrincipale();
    return devise.isEmpty() ? QStringLiteral("CDF") : devise;
}

QString devisePrix(const ArticleCaisse *article, const Session &session)
{
    if (article && article->conditionnementBase.devisePrix && !article->conditionnementBase.devisePrix->isEmpty())
        return *article->conditionnementBase.devisePrix;
    return devisePrincipale(session);
}
