/*
 * Checks the sale cart: its lines, the conversion of catalogue prices, its payments and sums, and
 * the sale payload built from them. Most tests start from a fixture with an empty CDF cart and a
 * few articles, then run a sequence of operations on that one cart, so each expectation depends on
 * the calls before it. Lines are addressed by their position, which shifts when a line is removed
 * or merged. The rules that recur are that an index outside the list is ignored, that a typed
 * price outlives a rate change, and that a failed conversion changes nothing.
 */
#include "domaine/Panier.h"

#include <QTimeZone>
#include <QUuid>
#include <limits>

#include <gtest/gtest.h>

#include "Aides.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace
{

// The text must be a number that Decimal::lire accepts, as the result is dereferenced without a
// check.
Decimal _d(const char *texte)
{
    return *Decimal::lire(QString::fromLatin1(texte));
}

// The packaging id doubles as its label and is what decides whether two additions share a line.
// Without devisePrix the price is taken in the cart's currency; without prix the line enters at 0.
ArticleVente _article(const QString &conditionnementId,
    std::optional<std::int64_t> prix,
    std::optional<QString> devisePrix = std::nullopt,
    const QString &articleId = u"riz"_s)
{
    return ArticleVente{ articleId,
        std::nullopt,
        conditionnementId,
        u"Riz"_s,
        conditionnementId,
        prix,
        std::move(devisePrix),
        u"1"_s,
        true };
}

// A CDF cart priced with 1 USD = 2800 CDF.
class PanierCdf : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the cart starts empty every time.
    Panier panier{ u"CDF"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s) };
    const ArticleVente sac = _article(u"sac"_s, 50000);
    const ArticleVente kilo = _article(u"kilo"_s, 1000);
    const ArticleVente carton = _article(u"carton"_s, 1050, u"USD"_s); // 10,50 $
    const ArticleVente sansPrix = _article(u"vrac"_s, std::nullopt);

    // The packaging ids in line order, so that one comparison checks the number of lines, their
    // identity and their order.
    [[nodiscard]] QStringList conditionnements() const
    {
        QStringList ids;
        for (const LignePanier &ligne : panier.lignes()) {
            ids << ligne.article.conditionnementId;
        }
        return ids;
    }
};

TEST_F(PanierCdf, EstCreeVideAvecUnIdUuidV4)
{
    EXPECT_TRUE(panier.estVide());
    EXPECT_TRUE(panier.paiements().isEmpty());
    EXPECT_EQ(panier.devise(), u"CDF"_s);
    const QUuid id(panier.id());
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(id.version(), QUuid::Random);
    // Same currency and same rate, yet another id: it belongs to the cart and is not derived from
    // its content.
    EXPECT_NE(Panier(u"CDF"_s, panier.taux()).id(), panier.id());
}

// The second sac joins the first line, 1 + 2.5 = 3.5, and keeps its place at the head instead of
// going to the end. The carton is converted on entry: 10,50 $ x 2800 = 29400 FC.
TEST_F(PanierCdf, AjouteAuPrixCatalogueConvertiEtFusionneLeMemeConditionnement)
{
    panier.ajouter(sac);
    panier.ajouter(carton, _d("2"));
    panier.ajouter(sansPrix);
    panier.ajouter(kilo, _d("0.5"));
    panier.ajouter(sac, _d("2.5"));

    // Stops the test if the count is wrong, because the loop below indexes four lines.
    ASSERT_EQ(conditionnements(), (QStringList{ u"sac"_s, u"carton"_s, u"vrac"_s, u"kilo"_s }));
    const struct {
        const char *quantite;
        std::int64_t prix;
    } attendu[] = { { "3.5", 50000 }, { "2", 29400 }, { "1", 0 }, { "0.5", 1000 } };
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(panier.lignes()[i].quantite, _d(attendu[i].quantite)) << i;
        EXPECT_EQ(panier.lignes()[i].prixUnitaire, attendu[i].prix) << i;
        EXPECT_FALSE(panier.lignes()[i].prixModifie) << i;
    }
    // 3.5 x 50000, 2 x 29400, the unpriced line at 0, then 0.5 x 1000.
    EXPECT_EQ(panier.total(), 175000 + 58800 + 0 + 500);
}

// Merging adds up the quantities but does not go back to the catalogue, which would reset the
// price to 0 here. The amount is 3 x 700 = 2100.
TEST_F(PanierCdf, UnPrixTapeResteQuandOnAjouteEncoreLeMemeConditionnement)
{
    panier.ajouter(sansPrix);
    panier.changerPrix(0, 700);
    panier.ajouter(sansPrix, _d("2"));
    ASSERT_EQ(panier.lignes().size(), 1);
    EXPECT_EQ(panier.lignes()[0].prixUnitaire, 700);
    EXPECT_TRUE(panier.lignes()[0].prixModifie);
    EXPECT_EQ(panier.montantLigne(0), 2100);
}

TEST_F(PanierCdf, ChangerPrixMetAZeroUnPrixNegatifEtMarqueLaLigne)
{
    panier.ajouter(sac);
    // The rows run in order on the same cart. The last two use an index outside the list, so they
    // expect the 0 and the mark left by the row before.
    const struct {
        qsizetype index;
        std::int64_t prix;
        std::int64_t attendu;
        bool modifie;
    } cas[] = { { 0, 42000, 42000, true }, { 0, -10, 0, true }, { 1, 5, 0, true }, { -1, 5, 0, true } };
    for (const auto &c : cas) {
        panier.changerPrix(c.index, c.prix);
        ASSERT_EQ(panier.lignes().size(), 1);
        EXPECT_EQ(panier.lignes()[0].prixUnitaire, c.attendu);
        EXPECT_EQ(panier.lignes()[0].prixModifie, c.modifie);
    }
}

TEST_F(PanierCdf, ChangerQuantiteRetireAZeroOuMoinsEtIgnoreUnIndexHorsListe)
{
    panier.ajouter(sac);
    panier.ajouter(kilo);
    panier.changerQuantite(5, _d("2"));
    panier.changerQuantite(-1, _d("2"));
    EXPECT_EQ(conditionnements(), (QStringList{ u"sac"_s, u"kilo"_s }));
    panier.changerQuantite(1, _d("2.25"));
    EXPECT_EQ(panier.lignes()[1].quantite, _d("2.25"));
    EXPECT_EQ(panier.lignes()[1].prixUnitaire, 1000);
    panier.changerQuantite(0, _d("0"));
    EXPECT_EQ(conditionnements(), (QStringList{ u"kilo"_s }));
    panier.changerQuantite(0, _d("-1"));
    EXPECT_TRUE(panier.estVide());
}

// Each line is rounded before the sum: two lines of 499.5 make 500 + 500 = 1000, where rounding
// only the sum would give 999.
TEST_F(PanierCdf, MontantsDeLigneArrondisPuisSommes)
{
    panier.ajouter(_article(u"a"_s, 333), _d("1.5"));
    panier.ajouter(_article(u"b"_s, 333), _d("1.5"));
    EXPECT_EQ(panier.montantLigne(0), 500); // 499.5
    EXPECT_EQ(panier.montantLigne(1), 500);
    EXPECT_EQ(panier.total(), 1000);
    // ajouter takes a negative quantity as it is, whereas changerQuantite would remove the line.
    panier.ajouter(_article(u"c"_s, 3), _d("-0.5"));
    EXPECT_EQ(panier.montantLigne(2), -2); // -1.5, away from zero
    EXPECT_EQ(panier.total(), 998);
}

TEST_F(PanierCdf, LesSommesSaturentAuLieuDeDeborder)
{
    panier.ajouter(_article(u"a"_s, max64));
    panier.ajouter(_article(u"b"_s, max64), _d("2"));
    EXPECT_EQ(panier.montantLigne(1), max64);
    EXPECT_EQ(panier.total(), max64);
    panier.ajouterPaiement(max64, u"CDF"_s, u"especes"_s);
    // The conversion to francs exceeds 64 bits by itself, so it has to be held at the limit before
    // the sum is.
    panier.ajouterPaiement(max64, u"USD"_s, u"banque"_s);
    EXPECT_EQ(panier.recu(), max64);
    // Received and total are both held at max64, so their difference is 0 in either direction.
    EXPECT_EQ(panier.rendu(), 0);
    EXPECT_EQ(panier.resteDu(), 0);
}

// Two outcomes, depending on whether the new packaging is already in the cart: the lines merge, or
// the line is replaced where it stands. In both the quantity is carried over and the price typed
// on the old line is lost.
TEST_F(PanierCdf, ChangerConditionnementRemplaceSurPlaceOuFusionne)
{
    panier.ajouter(sac, _d("2"));
    panier.changerPrix(0, 45000);
    panier.ajouter(carton);
    panier.ajouter(kilo, _d("3"));
    panier.changerPrix(2, 900);

    // to the packaging of line 2: one line fewer, the quantities summed at line 2's price
    panier.changerConditionnement(0, kilo);
    ASSERT_EQ(conditionnements(), (QStringList{ u"carton"_s, u"kilo"_s }));
    EXPECT_EQ(panier.lignes()[1].quantite, _d("5"));
    EXPECT_EQ(panier.lignes()[1].prixUnitaire, 900);
    EXPECT_TRUE(panier.lignes()[1].prixModifie);

    // to a packaging not in the cart: in place, at its catalogue price, not typed
    panier.changerConditionnement(1, sac);
    ASSERT_EQ(conditionnements(), (QStringList{ u"carton"_s, u"sac"_s }));
    EXPECT_EQ(panier.lignes()[1].quantite, _d("5"));
    EXPECT_EQ(panier.lignes()[1].prixUnitaire, 50000);
    EXPECT_FALSE(panier.lignes()[1].prixModifie);

    // A replacement converts the catalogue price as an addition does: 1,00 $ becomes 2800 FC.
    panier.changerConditionnement(0, _article(u"fut"_s, 100, u"USD"_s));
    ASSERT_EQ(conditionnements(), (QStringList{ u"fut"_s, u"sac"_s }));
    EXPECT_EQ(panier.lignes()[0].prixUnitaire, 2800);

    // A typed price of 1 makes an unwanted return to the catalogue's 50000 visible in the
    // comparison below.
    panier.changerPrix(1, 1);
    const QList<LignePanier> avant = panier.lignes();
    panier.changerConditionnement(1, sac); // same packaging: nothing, typed price kept
    panier.changerConditionnement(7, kilo);
    panier.changerConditionnement(-1, kilo);
    EXPECT_EQ(panier.lignes(), avant);
}

// Only the carton moves, from 29400 to 10,50 $ x 3000 = 31500. The boite also has a price in USD,
// but the typed one replaces it and must stay at 5000.
TEST_F(PanierCdf, ChangerTauxRevalueLesPrixCatalogueMaisPasLesPrixTapes)
{
    panier.ajouter(carton); // 10,50 $ from the catalogue
    panier.ajouter(_article(u"boite"_s, 200, u"USD"_s)); // 2,00 $, typed below
    panier.ajouter(sac); // in CDF already
    panier.changerPrix(1, 5000);

    panier.changerTaux(_taux(u"USD"_s, u"CDF"_s, u"3000"_s));
    EXPECT_EQ(panier.taux(), _taux(u"USD"_s, u"CDF"_s, u"3000"_s));
    EXPECT_EQ(panier.lignes()[0].prixUnitaire, 31500);
    EXPECT_EQ(panier.lignes()[1].prixUnitaire, 5000);
    EXPECT_EQ(panier.lignes()[2].prixUnitaire, 50000);
    EXPECT_EQ(panier.total(), 86500);
}

// A conversion the rate cannot make leaves the cart exactly as it was.
TEST_F(PanierCdf, UneOperationQuiEchoueNeChangeRien)
{
    panier.ajouter(sac);
    // This line is what makes the TZS/CDF rate fail: its catalogue price is in USD, which that
    // rate does not join to CDF.
    panier.ajouter(carton);
    panier.changerPrix(0, 40000);
    panier.ajouterPaiement(1000, u"CDF"_s, u"especes"_s);
    // Copies taken before the failures; the typed price, the payment and the rate give each part
    // of the cart something to lose.
    const QList<LignePanier> lignes = panier.lignes();
    const QList<Paiement> paiements = panier.paiements();
    const Taux taux = panier.taux();

    // TZS is a known currency that the rate does not cover, EUR one that is not known at all, and
    // the two give different messages.
    const struct {
        const char *nom;
        std::function<void()> operation;
        QString erreur;
    } cas[] = {
        { "ajouter",
            [&] { panier.ajouter(_article(u"t"_s, 10, u"TZS"_s)); },
            u"Le taux USD/CDF ne permet pas de convertir TZS en CDF"_s },
        { "ajouter_devise_inconnue",
            [&] { panier.ajouter(_article(u"e"_s, 10, u"EUR"_s)); },
            u"Devise inconnue : EUR"_s },
        { "changer_conditionnement",
            [&] { panier.changerConditionnement(0, _article(u"t"_s, 10, u"TZS"_s)); },
            u"Le taux USD/CDF ne permet pas de convertir TZS en CDF"_s },
        { "taux_qui_ne_joint_pas",
            [&] { panier.changerTaux(_taux(u"TZS"_s, u"CDF"_s, u"1.2"_s)); },
            u"Le taux TZS/CDF ne permet pas de convertir USD en CDF"_s },
        { "taux_nul", [&] { panier.changerTaux(_taux(u"USD"_s, u"CDF"_s, u"0"_s)); }, u"Taux invalide : 0"_s },
    };
    // The operations share one cart, so a change left behind by one would also show in the rows
    // after it.
    for (const auto &c : cas) {
        EXPECT_EQ(messageErreur(c.operation), c.erreur) << c.nom;
        EXPECT_EQ(panier.lignes(), lignes) << c.nom;
        EXPECT_EQ(panier.paiements(), paiements) << c.nom;
        EXPECT_EQ(panier.taux(), taux) << c.nom;
    }
}

// An amount of 0 or below is dropped without an error, and so is a removal outside the list; index
// 2 is just past the end of two payments.
TEST_F(PanierCdf, PaiementsPositifsSeulementRetiresParIndex)
{
    panier.ajouterPaiement(0, u"CDF"_s, u"especes"_s);
    panier.ajouterPaiement(-5, u"CDF"_s, u"especes"_s);
    EXPECT_TRUE(panier.paiements().isEmpty());
    panier.ajouterPaiement(1000, u"USD"_s, u"mobile_money"_s);
    panier.ajouterPaiement(5000, u"CDF"_s, u"especes"_s);
    // 10,00 $ at 2800 are 28000 FC: the sum is in the cart's currency, while the payments keep
    // their own.
    EXPECT_EQ(panier.recu(), 28000 + 5000);
    panier.retirerPaiement(2);
    panier.retirerPaiement(-1);
    EXPECT_EQ(panier.paiements().size(), 2);
    panier.retirerPaiement(0);
    ASSERT_EQ(panier.paiements().size(), 1);
    EXPECT_EQ(panier.paiements()[0], (Paiement{ 5000, u"CDF"_s, u"especes"_s }));
    EXPECT_TRUE(panier.estVide()); // payments alone do not count
}

// Four views of the same sums. The amount paid is what was received, capped at the total; the rest
// due and the change are the two differences, neither below 0. In each row paid plus due gives the
// total, and paid plus change gives what was received: 10600 = 10000 + 600.
TEST(Panier, RecuPayeResteDuEtRenduSelonLesPaiements)
{
    const struct {
        const char *nom;
        QList<Paiement> paiements;
        std::int64_t recu, paye, resteDu, rendu;
    } cas[] = {
        { "sans_paiement", {}, 0, 0, 10000, 0 },
        { "monnaie_a_rendre", { { 12000, u"CDF"_s, u"especes"_s } }, 12000, 10000, 0, 2000 },
        { "acompte", { { 4000, u"CDF"_s, u"especes"_s } }, 4000, 4000, 6000, 0 },
        { "compte_juste", { { 10000, u"CDF"_s, u"especes"_s } }, 10000, 10000, 0, 0 },
        // 2,00 $ = 5600 FC; each payment converted on its own
        { "deux_devises", { { 5000, u"CDF"_s, u"especes"_s }, { 200, u"USD"_s, u"especes"_s } }, 10600, 10000, 0, 600 },
        { "dollars_arrondis_un_a_un", { { 1, u"USD"_s, u"banque"_s }, { 1, u"USD"_s, u"banque"_s } }, 56, 56, 9944, 0 },
    };
    for (const auto &c : cas) {
        Panier panier(u"CDF"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
        // 4 x 2500 = 10000, the total that the rows count on.
        panier.ajouter(_article(u"a"_s, 2500), _d("4"));
        for (const Paiement &p : c.paiements) {
            panier.ajouterPaiement(p.montant, p.devise, p.mode);
        }
        EXPECT_EQ(panier.total(), 10000) << c.nom;
        EXPECT_EQ(panier.recu(), c.recu) << c.nom;
        EXPECT_EQ(panier.paye(), c.paye) << c.nom;
        EXPECT_EQ(panier.resteDu(), c.resteDu) << c.nom;
        EXPECT_EQ(panier.rendu(), c.rendu) << c.nom;
    }
}

// The reverse direction, francs into dollars, divides by the rate and rounds to the cent: 10000 /
// 2800 = 3,571 gives 357 cents. The rest is then 2050 - 1357 = 693.
TEST(Panier, PaiementsEnDeviseCoteeSurUnPanierEnDollars)
{
    Panier panier(u"USD"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
    panier.ajouter(_article(u"a"_s, 1050));
    panier.ajouter(_article(u"b"_s, 28000, u"CDF"_s)); // 10,00 $
    EXPECT_EQ(panier.total(), 2050);
    panier.ajouterPaiement(10000, u"CDF"_s, u"especes"_s); // 3,57 $
    panier.ajouterPaiement(1000, u"USD"_s, u"mobile_money"_s);
    EXPECT_EQ(panier.recu(), 1357);
    EXPECT_EQ(panier.resteDu(), 693);
    // 20,50 $ x 2800. The equivalent is that of the total and ignores the payments already made.
    EXPECT_EQ(panier.equivalent(u"CDF"_s), 57400);
    EXPECT_EQ(panier.equivalent(u"USD"_s), 2050);
    EXPECT_EQ(messageErreur([&] { (void)panier.equivalent(u"TZS"_s); }),
        u"Le taux USD/CDF ne permet pas de convertir USD en TZS"_s);
}

// Emptying removes lines and payments but keeps the cart's identity, so the id read before must
// still match afterwards.
TEST_F(PanierCdf, ViderGardeIdDeviseEtTaux)
{
    const QString id = panier.id();
    panier.ajouter(sac);
    panier.ajouterPaiement(100, u"CDF"_s, u"especes"_s);
    panier.retirer(3);
    panier.retirer(-1);
    EXPECT_EQ(panier.lignes().size(), 1);
    panier.vider();
    EXPECT_TRUE(panier.lignes().isEmpty());
    EXPECT_TRUE(panier.paiements().isEmpty());
    EXPECT_EQ(panier.id(), id);
    EXPECT_EQ(panier.devise(), u"CDF"_s);
    EXPECT_EQ(panier.taux(), _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
}

// The payload is compared as text, so the order of the keys and the way numbers are written count
// too. The first price is 2^53 + 1, which a double cannot hold: passing through floating point
// would alter its last digit.
TEST_F(PanierCdf, PayloadDeVenteDansLOrdreAvecEntiersExactsEtNull)
{
    panier.ajouter(_article(u"c1"_s, 9007199254740993, std::nullopt, u"a1"_s), _d("1.50"));
    panier.ajouter(_article(u"c2"_s, 1050, u"USD"_s, u"a2"_s), _d("3"));
    panier.ajouterPaiement(30000, u"CDF"_s, u"especes"_s);
    panier.ajouterPaiement(1000, u"USD"_s, u"mobile_money"_s);
    // Two hours ahead of UTC, so 10:30 must be written as 08:30 with the Z suffix.
    const QDateTime venduLe(QDate(2025, 3, 1), QTime(10, 30), QTimeZone(7200));

    // The id differs from cart to cart and is therefore spliced in. The quantity typed as 1.50
    // loses its trailing zero, and prices are in the cart's currency, whereas each payment stays
    // in its own.
    const std::string attendu = R"({"id":")" + panier.id().toStdString()
        + R"(","numero":"BTQ-000042","agence_id":"ag1","client_id":null,"devise":"CDF",)"
          R"("taux":{"devise_base":"USD","devise_cotee":"CDF","taux":"2800"},"vendu_le":"2025-03-01T08:30:00.000Z",)"
          R"("lignes":[{"article_id":"a1","conditionnement_id":"c1","quantite":"1.5","prix_unitaire":9007199254740993},)"
          R"({"article_id":"a2","conditionnement_id":"c2","quantite":"3","prix_unitaire":29400}],)"
          R"("paiements":[{"montant":30000,"devise":"CDF","mode":"especes"},)"
          R"({"montant":1000,"devise":"USD","mode":"mobile_money"}]})";
    EXPECT_EQ(panier.versPayloadVente(u"ag1"_s, std::nullopt, u"BTQ-000042"_s, venduLe).dump(), attendu);

    const auto avecClient = panier.versPayloadVente(u"ag1"_s, u"cl9"_s, u"BTQ-000042"_s, venduLe);
    EXPECT_EQ(avecClient["client_id"], "cl9");
    // A comparison of values could let a floating-point number through; this checks the stored
    // type.
    EXPECT_TRUE(avecClient["lignes"][0]["prix_unitaire"].is_number_integer());
}

// Both lists must be present as empty arrays. A json value that is created but not filled is null,
// so a cart without lines needs the array type to be set explicitly.
TEST_F(PanierCdf, PayloadDUnPanierVide)
{
    const auto corps = panier.versPayloadVente(u"ag1"_s, std::nullopt, u"X-000001"_s, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(corps["lignes"].is_array() && corps["lignes"].empty());
    EXPECT_TRUE(corps["paiements"].is_array() && corps["paiements"].empty());
}

}
