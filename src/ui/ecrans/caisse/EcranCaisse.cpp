#include "ui/ecrans/caisse/EcranCaisse.h"

#include "domaine/Decimal.h"
#include "domaine/Devise.h"
#include "donnees/base/ArticleCaisse.h"
#include "l10n/L.h"

ArticleVente articleVente(const ArticleCaisse &article, const Conditionnement &conditionnement)
{
    return ArticleVente{
        .articleId = article.article.id,
        .photo = article.article.photo,
        .conditionnementId = conditionnement.id,
        .nom = article.article.nom,
        .conditionnement = conditionnement.nom,
        .prixVente = conditionnement.prixVente,
        .devisePrix = conditionnement.devisePrix,
        .facteur = conditionnement.facteur,
        .stockable = article.article.nature != u"service",
    };
}

QString libelleNature(const L &l, const QString &nature)
{
    if (nature == u"produit_fini")
        return l.t(u"Produits finis", u"Finished goods", u"Bidhaa zilizokamilika");
    if (nature == u"marchandise")
        return l.t(u"Marchandises", u"Goods", u"Bidhaa");
    if (nature == u"service")
        return l.t(u"Services", u"Services", u"Huduma");
    return l.t(u"Matières", u"Materials", u"Malighafi");
}

QString enMajeur(std::int64_t mineur, const QString &devise)
{
    return Decimal(mineur).echelle(-Devise::decimales(devise)).texte();
}
