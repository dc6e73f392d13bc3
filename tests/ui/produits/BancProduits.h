#pragma once

#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "BancEcran.h"
#include "donnees/base/ArticleCaisse.h"
#include "donnees/base/Base.h"
#include "donnees/sync/MoteurSync.h"
#include "ui/Toast.h"

// The products screens over the demo company, pulled from the local server by a first synchronisation.
class BancProduits : public TestEcran
{
protected:
    using Json = nlohmann::ordered_json;
    using D = ServeurLocal::Demo;

    static QString q(const char *texte)
    {
        return QString::fromUtf8(texte);
    }

    // `entreprise`: entries put over the company map that the synchronisation brought (the demo's main currency
    // is CDF).
    void preparer(Json entreprise = Json::object())
    {
        avecServeurLocal();
        sessionOuverte();
        attendre(fournisseurs().moteurProvider().synchroniser());
        if (!entreprise.empty())
            attendre(session().mettreAJourEntreprise(std::move(entreprise)));
        serveur().effacerRequetes();
    }
    // Clicks a button of a page just pushed, once the page is laid out (a click outside a button's area is lost).
    void cliquerQuandPret(const QString &nom)
    {
        ASSERT_TRUE(attendreQue([&] {
            QWidget *w = chercher(nom);
            return w && w->isVisible() && !w->size().isEmpty();
        })) << nom.toStdString();
        cliquer(nom);
    }
    void agence(const char *id)
    {
        attendre(base().ecrireMeta(QStringLiteral("agence_courante"), q(id)));
    }
    void droits(const QStringList &noms)
    {
        QString liste = QStringLiteral("[");
        for (const QString &nom : noms)
            liste += (liste.size() > 1 ? QStringLiteral(",\"") : QStringLiteral("\"")) + nom + u'"';
        attendre(base().ecrireMeta(QStringLiteral("droits"), liste + u']'));
    }
    // The article as the list loads it at that agency.
    ArticleCaisse article(const char *agenceId, const char *articleId)
    {
        for (ArticleCaisse &a : attendre(base().articlesCaisse(q(agenceId), std::nullopt))) {
            if (a.article.id == q(articleId))
                return a;
        }
        throw std::runtime_error(std::string("no article ") + articleId);
    }
    bool messageMontre(const QString &texte)
    {
        return attendreQue([&] { return navigateur().toast()->texte() == texte; });
    }
};
