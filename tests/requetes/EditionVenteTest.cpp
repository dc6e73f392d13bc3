/*
 * Checks how a stored sale is turned back into an editable cart, and how that cart becomes the
 * body of a correction. VenteStockee plays the local store: a test adds lines and payments to it,
 * alters the rest by hand, then calls preparer, which yields either an EditionVente or the reason
 * for a refusal. The parameterised suites feed that path with tables of cases, and the plain tests
 * cover merged lines, prices and the customer. The cart that comes out is also what
 * corpsCorrection reads, so the last suite runs the whole way from stored rows to JSON.
 */
#include "donnees/requetes/EditionVente.h"

#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "domaine/Decimal.h"
#include "donnees/requetes/RequetesVentes.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace
{

// One dollar is 2 800 francs. Dollar amounts are counted in cents and franc amounts in whole
// francs, so a payment of 200 in USD is worth 2 x 2 800 = 5 600 CDF.
const Taux taux2800(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800));

// A sale in CDF of sodas by the pack (8500 CDF) and by the bottle, as the store holds it.
struct VenteStockee {
    // Both packagings belong to the one article, so a test can remove a packaging and leave the
    // article, or the reverse. The pack holds 6 of the base unit; the bottle is that unit, with
    // factor 1.
    VenteStockee()
    {
        vente.id = QStringLiteral("v1");
        vente.devise = QStringLiteral("CDF");
        vente.agenceId = QStringLiteral("a1");
        donnees.articles.insert(QStringLiteral("soda"),
            Article{ .id = QStringLiteral("soda"),
                .nom = QStringLiteral("Soda"),
                .nature = QStringLiteral("marchandise"),
                .uniteBase = QStringLiteral("bouteille"),
                .reference = std::nullopt,
                .seuilAlerte = std::nullopt,
                .categorieId = std::nullopt,
                .photo = std::nullopt,
                .actif = true });
        donnees.conditionnements.insert(QStringLiteral("pack"),
            Conditionnement{ .id = QStringLiteral("pack"),
                .articleId = QStringLiteral("soda"),
                .nom = QStringLiteral("Pack de 6"),
                .facteur = QStringLiteral("6"),
                .prixVente = 8500,
                .devisePrix = QStringLiteral("CDF"),
                .estUniteBase = false });
        donnees.conditionnements.insert(QStringLiteral("bouteille"),
            Conditionnement{ .id = QStringLiteral("bouteille"),
                .articleId = QStringLiteral("soda"),
                .nom = QStringLiteral("Bouteille"),
                .facteur = QStringLiteral("1"),
                .prixVente = 1500,
                .devisePrix = QStringLiteral("CDF"),
                .estUniteBase = true });
    }
    // The id comes from the size before the insertion, so lines are l0, l1 and so on. The quantity
    // stays text, which lets a case store one that cannot be read. The amount is left at 0: the
    // totals the tests expect come from quantity and unit price.
    void ligne(const char *conditionnement, const char *quantite, qint64 prix)
    {
        donnees.lignes.push_back(VenteLigne{ .id = QStringLiteral("l%1").arg(donnees.lignes.size()),
            .venteId = vente.id,
            .articleId = QStringLiteral("soda"),
            .conditionnementId = QString::fromLatin1(conditionnement),
            .quantite = QString::fromLatin1(quantite),
            .prixUnitaire = prix,
            .montant = 0 });
    }
    // The amount is in the units of its own currency, cents for USD, and nothing is converted
    // here. The sale's resteDu is not touched either, so a test that depends on it sets it itself.
    void paiement(qint64 montant, const char *devise)
    {
        donnees.paiements.push_back(VentePaiement{ .id = QStringLiteral("p%1").arg(donnees.paiements.size()),
            .venteId = vente.id,
            .devise = QString::fromLatin1(devise),
            .mode = QStringLiteral("especes"),
            .montant = montant });
    }
    // The last argument is the name given to a customer the device does not hold;
    // LeClientDeLaVenteResteSonClient looks for it.
    [[nodiscard]] std::variant<EditionVente, RefusEdition> preparer(const Taux &taux = taux2800) const
    {
        return preparerEdition(vente, donnees, taux, QStringLiteral("absent"));
    }
    // For tests that expect the sale to open. It throws because a gtest ASSERT can only be used in
    // a function returning void; the exception then fails the running test with its message.
    [[nodiscard]] EditionVente preparee(const Taux &taux = taux2800) const
    {
        auto resultat = preparer(taux);
        if (!std::holds_alternative<EditionVente>(resultat))
            throw std::runtime_error("the sale was refused");
        return std::get<EditionVente>(std::move(resultat));
    }

    // Public on purpose: tests change these two between building the sale and preparing it. The
    // braces value-initialise the fields the constructor does not set.
    Vente vente{};
    DonneesCorrection donnees;
};

// The settlement the editor starts from follows how the sale was paid, at the sale's own rate: a sale fully paid in
// USD at 2 800 stays a cash sale at 2 500, and the rest the new rate makes is known as not owed.
struct CasReglement {
    const char *nom;
    // Amount and currency of each payment, in the order they are stored.
    std::vector<std::pair<qint64, const char *>> paiements;
    // What was owed under the sale's own rate of 2 800. With 100 cents paid on 16 000, that is 16
    // 000 - 2 800 = 13 200.
    qint64 resteDu;
    // The rate in force when the editor opens, as text for Decimal::lire; it must be readable,
    // since the test dereferences the result unchecked.
    const char *taux;
    const char *reglement;
    // The part of the new remainder that only the change of rate creates. For 10 400 CDF and 200
    // cents at 2 500, the payments are worth 10 400 + 5 000 = 15 400, so 600 is missing though
    // nothing was owed. At 3 000 the dollars gain value, and the expected figure is 0, not a
    // negative one.
    std::int64_t resteDeConversion;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of the type; a failing
// case is then shown by name instead of as raw bytes.
void PrintTo(const CasReglement &cas, std::ostream *os)
{
    *os << cas.nom;
}

class ReglementDeDepart : public ::testing::TestWithParam<CasReglement>
{
};

TEST_P(ReglementDeDepart, EstCeluiDeLaVente)
{
    const CasReglement &c = GetParam();
    VenteStockee v;
    // The price differs from the 8 500 of the packaging, so a total of 16 000 instead of 17 000
    // shows that the stored price was used.
    v.ligne("pack", "2", 8000);
    for (const auto &[montant, devise] : c.paiements)
        v.paiement(montant, devise);
    v.vente.resteDu = c.resteDu;
    const EditionVente e =
        v.preparee(Taux(QStringLiteral("USD"), QStringLiteral("CDF"), *Decimal::lire(QString::fromLatin1(c.taux))));
    EXPECT_EQ(e.reglement, QString::fromLatin1(c.reglement));
    EXPECT_EQ(e.resteDeConversion, c.resteDeConversion);
    // The total is the same in every case: the lines are in the sale's currency, and the rate only
    // weighs on the payments.
    EXPECT_EQ(e.panier->total(), 16000);
}

// Two packs at 8 000 CDF: 16 000 CDF.
INSTANTIATE_TEST_SUITE_P(PreparerEdition,
    ReglementDeDepart,
    ::testing::Values(CasReglement{ "rienPaye", {}, 16000, "2800", "credit", 0 },
        CasReglement{ "acompte", { { 5000, "CDF" } }, 11000, "2800", "avance", 0 },
        CasReglement{ "toutPaye", { { 16000, "CDF" } }, 0, "2800", "comptant", 0 },
        CasReglement{ "paiementNulIgnore", { { 0, "CDF" } }, 16000, "2800", "credit", 0 },
        CasReglement{
            "payeEnDollarsAvantLeNouveauTaux", { { 10400, "CDF" }, { 200, "USD" } }, 0, "2500", "comptant", 600 },
        CasReglement{ "acompteEnDollarsAvantLeNouveauTaux", { { 100, "USD" } }, 13200, "2500", "avance", 300 },
        CasReglement{ "tauxPlusFavorable", { { 200, "USD" } }, 10400, "3000", "avance", 0 }),
    [](const auto &info) { return std::string(info.param.nom); });

// Stored prices are kept (and survive a new rate); two lines of one packaging make one cart line priced where the
// quantity went, unless their prices differ.
TEST(PreparerEdition_, LesPrixRestentSurLaLigneQuiLesPorte)
{
    VenteStockee v;
    v.ligne("pack", "1", 8000);
    // A negative stored price opens as 0, and a fractional quantity is accepted.
    v.ligne("bouteille", "2.5", -10);
    v.ligne("pack", "1", 8000);
    const EditionVente e = v.preparee();
    // Three stored lines, two cart lines: the packs, though not adjacent, join at the place of the
    // first, with quantity 1 + 1 = 2.
    ASSERT_EQ(e.panier->lignes().size(), 2);
    EXPECT_EQ(e.panier->lignes()[0].article.conditionnementId, QStringLiteral("pack"));
    EXPECT_EQ(e.panier->lignes()[0].quantite, Decimal(2));
    EXPECT_EQ(e.panier->lignes()[0].prixUnitaire, 8000);
    EXPECT_EQ(e.panier->lignes()[1].prixUnitaire, 0);
    e.panier->changerTaux(Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(3000)));
    EXPECT_EQ(e.panier->lignes()[0].prixUnitaire, 8000);

    // A third pack line at 7 000 beside those at 8 000: one cart line cannot carry two prices, so
    // the whole sale is refused.
    v.ligne("pack", "1", 7000);
    const auto refus = v.preparer();
    ASSERT_TRUE(std::holds_alternative<RefusEdition>(refus));
    EXPECT_EQ(std::get<RefusEdition>(refus), RefusEdition::prixDifferents);
}

// A line the device cannot show refuses the editor instead of being dropped from the corrected sale.
struct CasLigneAbsente {
    const char *nom;
    // A plain function pointer is enough because the lambdas below capture nothing. It runs after
    // both lines are stored, so a case may rely on lignes.back() being the bottles.
    void (*changer)(VenteStockee &);
};

void PrintTo(const CasLigneAbsente &cas, std::ostream *os)
{
    *os << cas.nom;
}

class LigneAbsente : public ::testing::TestWithParam<CasLigneAbsente>
{
};

TEST_P(LigneAbsente, RefuseLEditeur)
{
    VenteStockee f;
    f.ligne("pack", "1", 8500);
    f.ligne("bouteille", "2", 1500);
    GetParam().changer(f);
    const auto resultat = f.preparer();
    ASSERT_TRUE(std::holds_alternative<RefusEdition>(resultat));
    EXPECT_EQ(std::get<RefusEdition>(resultat), RefusEdition::ligneAbsente);
}

INSTANTIATE_TEST_SUITE_P(PreparerEdition,
    LigneAbsente,
    ::testing::Values(CasLigneAbsente{ "articleAbsent",
                          [](VenteStockee &f) {
                              f.donnees.articles.clear();
                          } },
        CasLigneAbsente{ "conditionnementAbsent",
            [](VenteStockee &f) {
                // The pack line stays intact: a single line that cannot be shown is enough to
                // refuse the sale.
                f.donnees.conditionnements.remove(QStringLiteral("bouteille"));
            } },
        CasLigneAbsente{ "quantiteIllisible",
            [](VenteStockee &f) {
                f.donnees.lignes.back().quantite = QStringLiteral("deux");
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

// The sale's customer is kept when the device holds it, and by its id when it does not.
TEST(PreparerEdition_, LeClientDeLaVenteResteSonClient)
{
    VenteStockee v;
    v.ligne("pack", "1", 8500);
    // Without a clientId there is no customer at all, which is not the same as a customer the
    // device does not know.
    EXPECT_FALSE(v.preparee().client);
    v.vente.clientId = QStringLiteral("c1");
    const EditionVente absent = v.preparee();
    ASSERT_TRUE(absent.client);
    EXPECT_EQ(absent.client->id, QStringLiteral("c1"));
    EXPECT_EQ(absent.client->nom, QStringLiteral("absent"));
    // The whole record is compared, so the phone and the balance must come through along with the
    // name.
    v.donnees.client = Client{ QStringLiteral("c1"), QStringLiteral("Amina"), std::nullopt, 100 };
    EXPECT_EQ(v.preparee().client, v.donnees.client);
}

// The corrected sale's body carries only what the edit may change, in the server's order, whatever the cart holds
// besides; prices typed by hand and every payment in its own currency.
struct CasCorps {
    const char *nom;
    // Handed to corpsCorrection separately from the cart; an absent value is written as a null
    // client_id, and the key remains.
    std::optional<QString> client;
    std::vector<std::pair<qint64, const char *>> paiements;
    const char *attendu;
};

void PrintTo(const CasCorps &cas, std::ostream *os)
{
    *os << cas.nom;
}

class CorpsCorrection : public ::testing::TestWithParam<CasCorps>
{
};

// Compares serialised text, so the order of the keys counts: ordered_json keeps the order of
// insertion. Parsing the expected text first evens out its spacing.
TEST_P(CorpsCorrection, NeGardeQueCeQueLaCorrectionChange)
{
    const CasCorps &c = GetParam();
    VenteStockee v;
    v.ligne("pack", "2", 8000);
    v.ligne("bouteille", "1.5", 1500);
    for (const auto &[montant, devise] : c.paiements)
        v.paiement(montant, devise);
    const EditionVente e = v.preparee();
    EXPECT_EQ(corpsCorrection(*e.panier, c.client).dump(), Json::parse(c.attendu).dump());
}

// Both cases share the same lines, whose quantities travel as text and prices as integers. In the
// second, 200 USD must stay 200 and not become 5 600 CDF; in the first, the empty payment list is
// still sent.
INSTANTIATE_TEST_SUITE_P(PreparerEdition,
    CorpsCorrection,
    ::testing::Values(
        CasCorps{ "sansClientNiPaiement",
            std::nullopt,
            {},
            R"({"devise":"CDF","client_id":null,"lignes":[)"
            R"({"article_id":"soda","conditionnement_id":"pack","quantite":"2","prix_unitaire":8000},)"
            R"({"article_id":"soda","conditionnement_id":"bouteille","quantite":"1.5","prix_unitaire":1500}],)"
            R"("paiements":[]})" },
        CasCorps{ "clientEtPaiementsDansLeurDevise",
            u"c1"_s,
            { { 5000, "CDF" }, { 200, "USD" } },
            R"({"devise":"CDF","client_id":"c1","lignes":[)"
            R"({"article_id":"soda","conditionnement_id":"pack","quantite":"2","prix_unitaire":8000},)"
            R"({"article_id":"soda","conditionnement_id":"bouteille","quantite":"1.5","prix_unitaire":1500}],)"
            R"("paiements":[{"montant":5000,"devise":"CDF","mode":"especes"},)"
            R"({"montant":200,"devise":"USD","mode":"especes"}]})" }),
    [](const auto &info) { return std::string(info.param.nom); });

}
