#pragma once

#include <QLabel>
#include <QListView>
#include <QTest>

#include "BancEcran.h"
#include "domaine/Panier.h"
#include "donnees/sync/EcrituresLocales.h"
#include "ui/ecrans/caisse/EcranCaisse.h"
#include "ui/ecrans/caisse/FeuillePanier.h"
#include "ui/widgets/Bouton.h"

// The till over a temporary database: a two-currency company (CDF, 1 USD = 2800 CDF), one agency "a1" (and "a2"),
// and a small catalogue:
//   riz    (marchandise, ref "R-1", base "kg" 2500 CDF, "sac" x25 at 22 USD), stock 30 at a1, 0 at a2
//   savon  (marchandise, ref "DUP", base "pièce" 500 CDF), stock 0
//   huile  (marchandise, ref "DUP", base "litre" 4000 CDF, "bidon" x5 18000 CDF), stock 12.500
//   livraison (service, base "course" 3000 CDF), no stock row
//   ancien (inactive)
class BancCaisse : public TestEcran
{
protected:
    static constexpr const char *tauxParDefaut = R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})";

    void preparer(std::optional<QString> taux = QString::fromLatin1(tauxParDefaut),
        bool avecAgence = true,
        nlohmann::ordered_json entreprise = {
            { "nom", "Boutique Amani" }, { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } })
    {
        sessionOuverte(std::move(entreprise));
        attendre(base().lireMeta(QStringLiteral("schema")));
        (void)brut(catalogue());
        if (avecAgence) {
            attendre(base().ecrireMeta(QStringLiteral("agences"),
                QStringLiteral(R"([{"id":"a1","nom":"Centre"},{"id":"a2","nom":"Marché"}])")));
            attendre(base().ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("a1")));
        }
        if (taux)
            attendre(base().ecrireMeta(QStringLiteral("taux"), *taux));
    }

    static QString catalogue()
    {
        return QStringLiteral(R"(
INSERT INTO articles (id, nom, reference, nature, unite_base, actif) VALUES
  ('riz', 'Riz', 'R-1', 'marchandise', 'kg', 1), ('savon', 'Savon', 'DUP', 'marchandise', 'pièce', 1),
  ('huile', 'Huile', 'DUP', 'marchandise', 'l', 1), ('livraison', 'Livraison', NULL, 'service', 'course', 1),
  ('ancien', 'Ancien riz', NULL, 'marchandise', 'kg', 0);
INSERT INTO conditionnements (id, article_id, nom, facteur, prix_vente, devise_prix, est_unite_base) VALUES
  ('riz-kg', 'riz', 'kg', '1', 2500, 'CDF', 1), ('riz-sac', 'riz', 'sac', '25', 2200, 'USD', 0),
  ('savon-p', 'savon', 'pièce', '1', 500, 'CDF', 1),
  ('huile-l', 'huile', 'litre', '1', 4000, NULL, 1), ('huile-b', 'huile', 'bidon', '5', 18000, 'CDF', 0),
  ('livraison-c', 'livraison', 'course', '1', 3000, 'CDF', 1), ('ancien-kg', 'ancien', 'kg', '1', 100, 'CDF', 1);
INSERT INTO soldes (agence_id, article_id, quantite) VALUES
  ('a1', 'riz', '30'), ('a1', 'savon', '0'), ('a1', 'huile', '12.500'), ('a2', 'riz', '0');
)");
    }

    // Shows the till and waits for its first load.
    EcranCaisse *ouvrirCaisse(bool attendreArticles = true)
    {
        auto *ecran = montrer<EcranCaisse>();
        m_caisse = ecran;
        if (attendreArticles) {
            EXPECT_TRUE(attendreQue([&] { return !ecran->articles().empty(); }));
        }
        return ecran;
    }

    // A list of texts written as UTF-8 literals.
    static QStringList textes(std::initializer_list<const char *> liste)
    {
        QStringList resultat;
        for (const char *t : liste)
            resultat.append(QString::fromUtf8(t));
        return resultat;
    }

    [[nodiscard]] QStringList grille() const
    {
        QStringList ids;
        for (const ArticleCaisse &a : m_caisse->modele().lignes())
            ids.append(a.article.id);
        return ids;
    }

    void toucherCarte(const QString &id, Qt::MouseButton bouton = Qt::LeftButton)
    {
        const QRect zone = m_caisse->zoneCarte(id);
        ASSERT_TRUE(zone.isValid()) << id.toStdString();
        QTest::mouseClick(m_caisse->grille()->viewport(), bouton, {}, zone.center());
    }

    [[nodiscard]] QString texteBoutonPanier()
    {
        auto *bouton = chercher<Bouton>(QStringLiteral("ouvrirPanier"));
        return bouton && bouton->isVisible() ? bouton->text() : QString();
    }

    // Records the till's cart through the real writer, as the sheet's cash checkout does: the rest paid in cash.
    VenteLocale enregistrer(const QString &agence = QStringLiteral("a1"))
    {
        Panier &panier = *m_caisse->panier();
        panier.ajouterPaiement(panier.resteDu(), panier.devise(), QStringLiteral("especes"));
        return attendre(fournisseurs().ecrituresProvider().enregistrerVente(panier, agence, std::nullopt));
    }

    // Opens the cart sheet from its button and gives back what the till handed it.
    const ParametresPanier &ouvrirFeuille()
    {
        cliquer(QStringLiteral("ouvrirPanier"));
        EXPECT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 1; }));
        return *m_caisse->parametresPanier();
    }

    EcranCaisse *m_caisse = nullptr;
};
