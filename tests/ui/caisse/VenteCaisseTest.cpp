#include <QSignalSpy>

#include <gtest/gtest.h>

#include "BancCaisse.h"
#include "domaine/Panier.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"

namespace
{

// The till's half of the sale: what it hands the cart sheet, and what a recorded sale handed back to it does.
class VenteCaisse : public BancCaisse
{
protected:
    EcranVenteEnregistree *pageVente()
    {
        return qobject_cast<EcranVenteEnregistree *>(navigateur().pageCourante());
    }
    int ventesEnregistrees()
    {
        return brut(QStringLiteral("SELECT count(*) FROM ventes")).at(0).at(0).toInt();
    }
};

TEST_F(VenteCaisse, CeQueLaFeuilleRecoit)
{
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    const ParametresPanier &p = ouvrirFeuille();
    // The till's own cart and stock map, not copies; no customer and no edit action.
    EXPECT_EQ(p.panier, ecran->panier());
    EXPECT_EQ(p.agenceId, QStringLiteral("a1"));
    ASSERT_TRUE(p.stocks);
    EXPECT_EQ(p.stocks->value(QStringLiteral("huile")), *Decimal::lire(u"12.5"));
    EXPECT_EQ(p.stocks->value(QStringLiteral("livraison")), Decimal(0));
    EXPECT_FALSE(p.client);
    EXPECT_FALSE(p.surValider);
    EXPECT_FALSE(p.libelleBouton);
    EXPECT_TRUE(p.surVente);
    // Closing the sheet without a checkout keeps the cart as it is.
    navigateur().fermerSuperpositions();
    EXPECT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    EXPECT_EQ(ecran->panier()->lignes().size(), 1);
    EXPECT_EQ(texteBoutonPanier(), QStringLiteral("1 article  ·  2 500 FC"));
}

TEST_F(VenteCaisse, HorsLigneLaVenteOuvreSaPageEtUnPanierVide)
{
    connectiviteInitiale(false);
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    toucherCarte(QStringLiteral("savon"));
    const QString panierVendu = ecran->panier()->id();
    const ParametresPanier &p = ouvrirFeuille();
    const VenteLocale vente = enregistrer();
    ASSERT_EQ(vente.ruptures, textes({ "savon" }));
    navigateur().fermerSuperpositions();
    p.surVente(vente);

    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    EXPECT_EQ(pageVente()->vente().vente.id, panierVendu);
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("stockInsuffisant"))->text(), QStringLiteral("Stock insuffisant : Savon"));
    // The till reloads: the stock it hands the next sheet is the new one.
    EXPECT_TRUE(attendreQue([&] { return ecran->articles().at(2).stock == QStringLiteral("29"); }));
    // Offline: nothing was started towards the server.
    EXPECT_EQ(brut(QStringLiteral("SELECT count(*) FROM operations WHERE statut = 'en_attente'")).at(0).at(0),
        QStringLiteral("1"));

    cliquer(QStringLiteral("nouvelleVente"));
    EXPECT_TRUE(attendreQue([&] { return navigateur().profondeur() == 1; }));
    EXPECT_EQ(texteBoutonPanier(), QString());
    // Back on the till: a new empty cart in the main currency.
    ASSERT_TRUE(attendreQue([&] { return ecran->panier() != nullptr; }));
    EXPECT_NE(ecran->panier()->id(), panierVendu);
    EXPECT_TRUE(ecran->panier()->estVide());
    EXPECT_EQ(ecran->panier()->devise(), QStringLiteral("CDF"));
}

TEST_F(VenteCaisse, UnArticleInconnuDesChargementsEstNommeParSonId)
{
    connectiviteInitiale(false);
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    const ParametresPanier &p = ouvrirFeuille();
    VenteLocale vente = enregistrer();
    vente.ruptures = QStringList{ QStringLiteral("riz"), QStringLiteral("jamais-vu") };
    p.surVente(vente);
    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    EXPECT_EQ(trouver<QLabel>(QStringLiteral("stockInsuffisant"))->text(),
        QStringLiteral("Stock insuffisant : Riz, jamais-vu"));
    (void)ecran;
}

// The sheet closed while the write waited: the write still reaches the till, which drops the sold cart, so the next
// cart is a new one and its sale a second sale. Each sale is shown once, even when handed back twice.
TEST_F(VenteCaisse, FeuilleFermeePendantLEcriturePuisNouveauPanier)
{
    connectiviteInitiale(false);
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    const ParametresPanier premiere = ouvrirFeuille();
    navigateur().fermerSuperpositions();
    ASSERT_TRUE(attendreQue([&] { return navigateur().superpositionsOuvertes() == 0; }));
    const VenteLocale v1 = enregistrer();
    premiere.surVente(v1);
    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    cliquer(QStringLiteral("nouvelleVente"));
    ASSERT_TRUE(attendreQue([&] { return navigateur().profondeur() == 1; }));

    // The same sale handed back again (a checkout of the same cart id) shows nothing more.
    premiere.surVente(v1);
    laisserTourner();
    EXPECT_EQ(navigateur().profondeur(), 1);

    toucherCarte(QStringLiteral("huile"));
    ASSERT_NE(ecran->panier()->id(), v1.vente.id);
    const ParametresPanier seconde = ouvrirFeuille();
    const VenteLocale v2 = enregistrer();
    seconde.surVente(v2);
    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    EXPECT_EQ(pageVente()->vente().vente.id, v2.vente.id);
    EXPECT_NE(v2.vente.numero, v1.vente.numero);
    EXPECT_EQ(ventesEnregistrees(), 2);
    EXPECT_EQ(navigateur().profondeur(), 2);
}

// A sale of a cart that is no longer the till's (it was sold and replaced meanwhile) leaves the current cart alone.
TEST_F(VenteCaisse, LaVenteDUnAutrePanierGardeLePanierCourant)
{
    connectiviteInitiale(false);
    preparer();
    auto *ecran = ouvrirCaisse();
    toucherCarte(QStringLiteral("riz"));
    const ParametresPanier p = ouvrirFeuille();
    Panier autre(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800)));
    autre.ajouter(articleVente(ecran->articles().at(0), ecran->articles().at(0).conditionnementBase));
    autre.ajouterPaiement(autre.resteDu(), QStringLiteral("CDF"), QStringLiteral("especes"));
    const VenteLocale vente =
        attendre(fournisseurs().ecrituresProvider().enregistrerVente(autre, QStringLiteral("a1"), std::nullopt));
    const QString courant = ecran->panier()->id();
    p.surVente(vente);
    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    EXPECT_EQ(ecran->panier()->id(), courant);
    EXPECT_EQ(ecran->panier()->lignes().size(), 1);
}

// Online, the sale is sent at once: the local server holds it with its number, and the outbox is empty.
TEST_F(VenteCaisse, EnLigneLaVenteEstSynchronisee)
{
    avecServeurLocal();
    preparer();
    ouvrirCaisse();
    toucherCarte(QStringLiteral("livraison"));
    const ParametresPanier &p = ouvrirFeuille();
    const VenteLocale vente = enregistrer();
    navigateur().fermerSuperpositions();
    p.surVente(vente);
    ASSERT_TRUE(attendreQue([&] { return pageVente() != nullptr; }));
    EXPECT_TRUE(attendreQue(
        [&] {
            return brut(QStringLiteral("SELECT count(*) FROM operations WHERE statut = 'en_attente'")).at(0).at(0)
                == QStringLiteral("0");
        },
        10000));
}

} // namespace
