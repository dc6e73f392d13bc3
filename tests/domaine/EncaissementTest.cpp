/*
 * Checks how a Panier is settled, through regler with its three kinds of settlement and through
 * payerLeReste, which tops up what is still due. Two tables feed parameterised tests: each case
 * builds a cart of one line, replays the payments typed so far, calls the method under test, then
 * compares the whole payment list it leaves. The order matters, because both methods work from the
 * payments already in the cart and change them in place. Separate tests cover a currency the rate
 * cannot convert, where the call fails and the payments stay as they were. Amounts are integers:
 * cents for USD, whole francs for CDF.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "Aides.h"
#include "domaine/Panier.h"
#include "domaine/Statuts.h"

using namespace Qt::StringLiterals;

namespace
{

// With no price currency the price counts as already being in the cart's currency, so the same
// helper serves CDF and USD carts and no rate touches it. Added once, the line makes the cart's
// total equal to prix.
ArticleVente _ligne(std::int64_t prix)
{
    return ArticleVente{ u"riz"_s, std::nullopt, u"sac"_s, u"Riz"_s, u"Sac"_s, prix, std::nullopt, u"1"_s, true };
}

// The default mode is the one regler uses for the payment it adds, so a bare _cdf(5000) can stand
// in the expected list of a cash sale.
Paiement _cdf(std::int64_t montant, const char *mode = "especes")
{
    return Paiement{ montant, u"CDF"_s, QString::fromLatin1(mode) };
}

// The amount is in cents: _usd(175) is 1,75 $.
Paiement _usd(std::int64_t montant, const char *mode = "especes")
{
    return Paiement{ montant, u"USD"_s, QString::fromLatin1(mode) };
}

// One cart in `devise` of a single line at `prix`, its payments, and how the checkout settles it.
struct CasEncaissement {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold no spaces
    // or punctuation.
    const char *nom;
    const char *devise;
    const char *taux; // USD in CDF
    // In the smallest unit of `devise`: 1000 is 10,00 $ in a USD cart but 1000 FC in a CDF one.
    std::int64_t prix;
    // Payments in the cart before regler runs, in the order they were typed.
    QList<Paiement> avant;
    const char *reglement;
    bool avecClient;
    // Part of the amount due, in the cart's currency, that a cash sale may leave unpaid. It counts
    // only while the payments of `depart` still open the cart's list in the same order.
    std::int64_t resteDeConversion;
    // The payments an edited sale started with; empty for a new sale.
    QList<Paiement> depart;
    Encaissement attendu;
    // The full list after regler, order included: a payment it adds comes last.
    QList<Paiement> apres;
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasEncaissement &cas, std::ostream *os)
{
    *os << cas.nom;
}

class Encaisser : public ::testing::TestWithParam<CasEncaissement>
{
};

// The payment list is checked whatever the outcome, because regler may change it even when it
// answers ClientRequis.
TEST_P(Encaisser, RegleLePanierSelonLeReglement)
{
    const CasEncaissement &cas = GetParam();
    Panier panier(QString::fromLatin1(cas.devise), _taux(u"USD"_s, u"CDF"_s, QString::fromLatin1(cas.taux)));
    panier.ajouter(_ligne(cas.prix));
    for (const Paiement &p : cas.avant)
        panier.ajouterPaiement(p.montant, p.devise, p.mode);

    const Encaissement issue =
        panier.regler(QString::fromLatin1(cas.reglement), cas.avecClient, cas.resteDeConversion, cas.depart);

    EXPECT_EQ(issue, cas.attendu);
    EXPECT_EQ(panier.paiements(), cas.apres);
    // Settling touches payments only, so the total must still be the price of the single line,
    // also after a refusal.
    EXPECT_EQ(panier.total(), cas.prix);
    // A cash sale leaves nothing due but the conversion rest it was told to leave.
    if (cas.attendu == Encaissement::Pret && QLatin1StringView(cas.reglement) == typeReglement::comptant) {
        // An upper bound and not an equality: a cart whose starting payments were changed is paid
        // in full and leaves 0, although the case allows 50.
        EXPECT_LE(panier.resteDu(), cas.resteDeConversion);
    }
}

// The cases go by settlement. "comptant" adds one cash payment in the cart's currency for what is
// missing, "credit" empties the payments, and "avance" keeps them and asks for a customer only if
// something is still due: 2,00 $ at 2800 cover 5600 FC of 5000, so none is needed. With the
// conversion rest, 5000 - 2850 - 1000 leaves 1150 due and 1100 is added; when the same two
// payments stand in another order than in `depart`, the full 1150 is added. A rest of 3000 against
// 2150 due adds nothing, not a negative payment.
INSTANTIATE_TEST_SUITE_P(Panier,
    Encaisser,
    ::testing::Values(CasEncaissement{ "comptantSansPaiementPayeToutEnEspeces",
                          "CDF",
                          "2800",
                          5000,
                          {},
                          "comptant",
                          false,
                          0,
                          {},
                          Encaissement::Pret,
                          { _cdf(5000) } },
        CasEncaissement{ "comptantCompleteUnPaiementEnDollars",
            "CDF",
            "2800",
            5000,
            { _usd(100, "mobile_money") },
            "comptant",
            false,
            0,
            {},
            Encaissement::Pret,
            { _usd(100, "mobile_money"), _cdf(2200) } },
        // 1,75 $ at 2850 is 4987.5 FC, rounded 4988: cash pays the 12 FC the conversion left.
        CasEncaissement{ "comptantPayeLeResteDArrondiDeLaConversion",
            "CDF",
            "2850",
            5000,
            { _usd(175) },
            "comptant",
            false,
            0,
            {},
            Encaissement::Pret,
            { _usd(175), _cdf(12) } },
        // 28 000 FC at 2850 are 9,82 $ on a 10,00 $ cart: the rest is paid in the cart's currency.
        CasEncaissement{ "comptantSurUnPanierEnDollarsPayeEnFrancs",
            "USD",
            "2850",
            1000,
            { _cdf(28000) },
            "comptant",
            false,
            0,
            {},
            Encaissement::Pret,
            { _cdf(28000), _usd(18) } },
        CasEncaissement{ "comptantTropPayeNAjouteRien",
            "CDF",
            "2800",
            5000,
            { _cdf(6000) },
            "comptant",
            false,
            0,
            {},
            Encaissement::Pret,
            { _cdf(6000) } },
        CasEncaissement{ "comptantPayeJusteNAjouteRien",
            "CDF",
            "2800",
            5000,
            { _cdf(5000, "banque") },
            "comptant",
            false,
            0,
            {},
            Encaissement::Pret,
            { _cdf(5000, "banque") } },
        CasEncaissement{
            "comptantAZeroNAjouteRien", "CDF", "2800", 0, {}, "comptant", false, 0, {}, Encaissement::Pret, {} },
        CasEncaissement{ "creditRetireLesPaiementsTapes",
            "CDF",
            "2800",
            5000,
            { _cdf(1000), _usd(100) },
            "credit",
            true,
            0,
            {},
            Encaissement::Pret,
            {} },
        // The payments are gone before the customer rule: they stay gone when it refuses.
        CasEncaissement{ "creditSansClientLesRetireAussiEtDemandeUnClient",
            "CDF",
            "2800",
            5000,
            { _cdf(1000) },
            "credit",
            false,
            0,
            {},
            Encaissement::ClientRequis,
            {} },
        // A payment the rate cannot convert does not stop a credit sale: it is removed before anything is counted.
        CasEncaissement{ "creditRetireUnPaiementInconvertible",
            "CDF",
            "2800",
            5000,
            { Paiement{ 10, u"TZS"_s, u"especes"_s } },
            "credit",
            true,
            0,
            {},
            Encaissement::Pret,
            {} },
        CasEncaissement{
            "creditAZeroSansClientPasse", "CDF", "2800", 0, {}, "credit", false, 0, {}, Encaissement::Pret, {} },
        CasEncaissement{ "avanceSansClientAvecUnResteDemandeUnClient",
            "CDF",
            "2800",
            5000,
            { _cdf(1000) },
            "avance",
            false,
            0,
            {},
            Encaissement::ClientRequis,
            { _cdf(1000) } },
        CasEncaissement{ "avanceAvecClientGardeLeResteAuCompte",
            "CDF",
            "2800",
            5000,
            { _cdf(1000) },
            "avance",
            true,
            0,
            {},
            Encaissement::Pret,
            { _cdf(1000) } },
        CasEncaissement{
            "avanceSansRienPayeAvecClient", "CDF", "2800", 5000, {}, "avance", true, 0, {}, Encaissement::Pret, {} },
        CasEncaissement{ "avanceCouvranteSansClientPasse",
            "CDF",
            "2800",
            5000,
            { _usd(200) },
            "avance",
            false,
            0,
            {},
            Encaissement::Pret,
            { _usd(200) } },
        // An edited sale taken at another rate: 1,00 $ is 2850 FC now; 50 FC of the 2150 due only come from that.
        CasEncaissement{ "comptantLaisseLeResteDeConversionTantQueLesPaiementsDeDepartSontLa",
            "CDF",
            "2850",
            5000,
            { _usd(100) },
            "comptant",
            false,
            50,
            { _usd(100) },
            Encaissement::Pret,
            { _usd(100), _cdf(2100) } },
        CasEncaissement{ "comptantLaisseLeResteDeConversionApresUnPaiementAjoute",
            "CDF",
            "2850",
            5000,
            { _usd(100), _cdf(1000, "banque") },
            "comptant",
            false,
            50,
            { _usd(100) },
            Encaissement::Pret,
            { _usd(100), _cdf(1000, "banque"), _cdf(1100) } },
        CasEncaissement{ "comptantNeLaissePlusRienQuandUnPaiementDeDepartEstRetire",
            "CDF",
            "2850",
            5000,
            {},
            "comptant",
            false,
            50,
            { _usd(100) },
            Encaissement::Pret,
            { _cdf(5000) } },
        CasEncaissement{ "comptantNeLaissePlusRienQuandLesPaiementsDeDepartOntChangeDOrdre",
            "CDF",
            "2850",
            5000,
            { _cdf(1000), _usd(100) },
            "comptant",
            false,
            50,
            { _usd(100), _cdf(1000) },
            Encaissement::Pret,
            { _cdf(1000), _usd(100), _cdf(1150) } },
        CasEncaissement{ "comptantNeRendJamaisLeResteDeConversionNegatif",
            "CDF",
            "2850",
            5000,
            { _usd(100) },
            "comptant",
            false,
            3000,
            { _usd(100) },
            Encaissement::Pret,
            { _usd(100) } },
        CasEncaissement{ "avanceIgnoreLeResteDeConversion",
            "CDF",
            "2850",
            5000,
            { _usd(100) },
            "avance",
            true,
            50,
            { _usd(100) },
            Encaissement::Pret,
            { _usd(100) } }),
    [](const auto &info) { return std::string(info.param.nom); });

// "credit" is left out on purpose of the loop: it drops the payments before converting them, so it
// succeeds here, as a case of the table above shows.
TEST(EncaisserRefuse, UnPaiementQueLeTauxNeConvertitPasLaissePanierInchange)
{
    for (const char *reglement : { "comptant", "avance" }) {
        // A new cart for each settlement, so that what the first call did cannot influence the
        // second.
        Panier panier(u"CDF"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
        panier.ajouter(_ligne(5000));
        // The cart accepts a payment in a currency its rate does not cover; the error only comes
        // when regler has to count it.
        panier.ajouterPaiement(10, u"TZS"_s, u"especes"_s);
        // A customer is given, so the customer rule cannot be what stops the sale.
        EXPECT_EQ(messageErreur([&] { (void)panier.regler(QString::fromLatin1(reglement), true); }),
            u"Le taux USD/CDF ne permet pas de convertir TZS en CDF"_s)
            << reglement;
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        EXPECT_EQ(panier.paiements(), (QList<Paiement>{ Paiement{ 10, u"TZS"_s, u"especes"_s } })) << reglement;
    }
}

struct CasReste {
    const char *nom;
    const char *taux; // USD in CDF
    // In cents, as each cart of this table is in USD.
    std::int64_t prixUsd;
    QList<Paiement> avant;
    const char *devise; // of the added payment
    // Amount of the payment that must be added, in the smallest unit of `devise`; nullopt when
    // nothing may be added.
    std::optional<std::int64_t> ajoute;
};

class PayerLeReste : public ::testing::TestWithParam<CasReste>
{
};

// What is due gets converted to the chosen currency and rounded, which can fall just short once
// converted back. The two checks at the end work together: the exact amount shows that it is not
// larger than needed, the zero rest that it is enough.
TEST_P(PayerLeReste, AjouteLePlusPetitMontantQuiCouvreLeReste)
{
    const CasReste &cas = GetParam();
    Panier panier(u"USD"_s, _taux(u"USD"_s, u"CDF"_s, QString::fromLatin1(cas.taux)));
    panier.ajouter(_ligne(cas.prixUsd));
    for (const Paiement &p : cas.avant)
        panier.ajouterPaiement(p.montant, p.devise, p.mode);

    // The mode differs from the default of the helpers, so the added payment cannot be mistaken
    // for a replayed one.
    panier.payerLeReste(QString::fromLatin1(cas.devise), u"mobile_money"_s);

    // Starting from the replayed payments also checks that they keep their place and their
    // amounts.
    QList<Paiement> attendus = cas.avant;
    if (cas.ajoute)
        attendus.append(Paiement{ *cas.ajoute, QString::fromLatin1(cas.devise), u"mobile_money"_s });
    EXPECT_EQ(panier.paiements(), attendus);
    // Zero even when the added amount overshoots: 74 FC at 7.3 are 10,14 $ for 10,01 $ due, and
    // the excess does not make the rest negative.
    EXPECT_EQ(panier.resteDu(), 0);
}

// With 1,50 $ paid on 11,50 $, 10,00 $ are due; unpaid, the same cart needs 11,5 x 2800 = 32200
// FC. In the last case 40000 FC are worth 14,29 $, more than the price, so nothing is added.
INSTANTIATE_TEST_SUITE_P(Panier,
    PayerLeReste,
    ::testing::Values(CasReste{ "dansLaDeviseDuPanier", "2800", 1150, { _usd(150) }, "USD", 1000 },
        CasReste{ "enFrancsAuTaux", "2800", 1150, {}, "CDF", 32200 },
        // 10,00 $ at 7.3: 73 FC exactly.
        CasReste{ "enFrancsSansArrondi", "7.3", 1150, { _usd(150) }, "CDF", 73 },
        // 10,01 $ at 7.3 convert to 73.073, rounded 73 FC, which come back as 10,00 $: one more franc.
        CasReste{ "enFrancsUnDePlusQuandLArrondiNeCouvrePas", "7.3", 1150, { _usd(149) }, "CDF", 74 },
        CasReste{ "rienQuandToutEstPaye", "2800", 1150, { _usd(1150) }, "CDF", std::nullopt },
        CasReste{ "rienQuandTropEstPaye", "2800", 1150, { _cdf(40000) }, "USD", std::nullopt }),
    [](const auto &info) { return std::string(info.param.nom); });

// Here the conversion that fails is that of the amount due into the requested currency, hence USD
// to TZS in the message. It must fail before a payment is appended.
TEST(PayerLeResteRefuse, UneDeviseQueLeTauxNeConvertitPasNAjouteRien)
{
    Panier panier(u"USD"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
    panier.ajouter(_ligne(1150));
    EXPECT_EQ(messageErreur([&] { panier.payerLeReste(u"TZS"_s, u"especes"_s); }),
        u"Le taux USD/CDF ne permet pas de convertir USD en TZS"_s);
    EXPECT_TRUE(panier.paiements().isEmpty());
}

}
