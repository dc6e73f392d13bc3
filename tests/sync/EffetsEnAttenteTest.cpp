/*
 * Checks the sums AppliquerPull makes when a pulled stock balance or client debt meets operations
 * still in the local queue. Each case of the table seeds a fresh context, then calls preparer and
 * appliquer in one transaction and reads the stored value back. The order matters: preparer turns
 * the queue into effects, and appliquer adds them to the change it writes. The two tests at the
 * end call preparer alone, once to see it throw on payloads it cannot read and once to see it find
 * no effects.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ContexteSync.h"
#include "donnees/sync/AppliquerPull.h"

namespace
{
using Json = nlohmann::ordered_json;

// Pulled balances and debts get the effects of the operations still waiting to be pushed added back.
struct CasEffet {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char *nom;
    std::function<void(ContexteSync &)> preparer; // pending operations and local rows
    Json changement; // the pulled change
    // Currency in which debts are summed. With nullopt, pending payments leave a pulled debt as it
    // is.
    std::optional<QString> devisePrincipale;
    std::function<void(ContexteSync &)> verifier;
};

// The quantity is a Json value so that a case can pull it as text, such as "7.50", or as a number,
// such as 5.
Json solde(const char *agence, const char *article, Json quantite)
{
    return { { "entite", "stock_solde" },
        { "entite_id", "s" },
        { "action", "upsert" },
        { "donnees", { { "agence_id", agence }, { "article_id", article }, { "quantite", std::move(quantite) } } } };
}

Json client(const char *id, Json soldeDu)
{
    return { { "entite", "client" },
        { "entite_id", id },
        { "action", "upsert" },
        { "donnees", { { "nom", "Amina" }, { "solde_du", std::move(soldeDu) } } } };
}

// The payload does not state a balance due. A case about debt therefore also seeds a local sale
// with the same id through venteLocale, and the debt comes from that row.
Json vente(
    const char *id, const char *article, const char *conditionnement, const char *quantite, Json client = nullptr)
{
    return { { "id", id },
        { "numero", "V1-000001" },
        { "agence_id", "a1" },
        { "client_id", std::move(client) },
        { "devise", "CDF" },
        { "taux", tauxUsdCdf() },
        { "vendu_le", "2025-03-01T09:30:00.000Z" },
        { "lignes",
            { { { "article_id", article },
                { "conditionnement_id", conditionnement },
                { "quantite", quantite },
                { "prix_unitaire", 100 },
                { "id", "l1" } } } },
        { "paiements", Json::array() } };
}

// The extra pair of braces makes an array holding one line object; without it the result would be
// the object itself.
Json lignes(const char *article, Json conditionnement, const char *quantite)
{
    return {
        { { "article_id", article }, { "conditionnement_id", std::move(conditionnement) }, { "quantite", quantite } }
    };
}

// Ids used when reading results back; they must match the "a1" and "p9" written in the payloads.
const QString A = QStringLiteral("a1");
const QString P = QStringLiteral("p9");

class EffetsEnAttente : public ::testing::TestWithParam<CasEffet>
{
};

TEST_P(EffetsEnAttente, AreAddedToPulledValues)
{
    const CasEffet &cas = GetParam();
    ContexteSync c;
    cas.preparer(c);
    AppliquerPull applicateur(cas.devisePrincipale);
    // Both calls share one transaction, so the effects and the balance they are added to rest on
    // the same state of the queue.
    c.tx([&](Transaction &t) {
        applicateur.preparer(t);
        applicateur.appliquer(t, cas.changement);
    });
    cas.verifier(c);
}

const CasEffet casEffets[] = {
    { "SaleOfPacks",
        [](ContexteSync &c) {
            c.conditionnement(QStringLiteral("pack6"), P, QStringLiteral("6"));
            c.operation(QStringLiteral("vente.creer"), vente("v1", "p9", "pack6", "3"));
        },
        solde("a1", "p9", "40"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // 3 packs of 6 leave the stock: 40 - 18 = 22.
            EXPECT_EQ(c.stock(A, P), QStringLiteral("22"));
        } },
    { "PurchaseAndConsumptionCancelOut",
        [](ContexteSync &c) {
            c.operation(
                QStringLiteral("achat.creer"), { { "agence_id", "a1" }, { "lignes", lignes("p9", nullptr, "2.5") } });
            c.operation(QStringLiteral("lot.consommer"),
                { { "id", "x" },
                    { "lot_id", "l" },
                    { "agence_id", "a1" },
                    { "lignes", lignes("p9", nullptr, "2.5") } });
        },
        solde("a1", "p9", "7.50"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The purchase adds 2.5 and the consumption takes 2.5, so the net effect is 0 and the
            // pulled text stays as it came, trailing zero included.
            EXPECT_EQ(c.stock(A, P), QStringLiteral("7.50"));
        } },
    { "ServiceSaleMovesNoStock",
        [](ContexteSync &c) {
            c.article(P, QStringLiteral("service"));
            c.operation(QStringLiteral("vente.creer"), vente("v1", "p9", "u", "2"));
        },
        solde("a1", "p9", "10"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The payload says nothing of the article's nature; it is the local article row marked
            // as a service that keeps the 2 sold from being taken off.
            EXPECT_EQ(c.stock(A, P), QStringLiteral("10"));
        } },
    { "ServicePurchaseMovesStock",
        [](ContexteSync &c) {
            c.article(P, QStringLiteral("service"));
            c.operation(
                QStringLiteral("achat.creer"), { { "agence_id", "a1" }, { "lignes", lignes("p9", nullptr, "2") } });
        },
        solde("a1", "p9", "10"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The same service article does move when bought: 10 + 2 = 12. The exemption is for
            // sales only.
            EXPECT_EQ(c.stock(A, P), QStringLiteral("12"));
        } },
    { "ClosingAddsOutputInBaseUnits",
        [](ContexteSync &c) {
            c.conditionnement(QStringLiteral("panier10"), P, QStringLiteral("10"));
            c.operation(QStringLiteral("lot.cloturer"),
                { { "id", "l1" },
                    { "agence_id", "a1" },
                    { "produit_id", "p9" },
                    { "quantite_obtenue", "4.5" },
                    { "conditionnement_id", "panier10" },
                    { "taux", tauxUsdCdf() } });
        },
        solde("a1", "p9", 5),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The output is converted with the packaging's factor before it is added: 4.5 x 10 =
            // 45, and 45 + 5 = 50. The pulled number 5 ends up stored as text.
            EXPECT_EQ(c.stock(A, P), QStringLiteral("50"));
        } },
    { "OtherAgencyUntouched",
        [](ContexteSync &c) { c.operation(QStringLiteral("vente.creer"), vente("v1", "p9", "u", "3")); },
        solde("a2", "p9", "40"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The pending sale belongs to a1, so the balance of the same article in a2 is not
            // reduced. Effects are kept per agency and article, not per article alone.
            EXPECT_EQ(c.stock(QStringLiteral("a2"), P), QStringLiteral("40"));
        } },
    { "CreditSaleFullyPaidAddsNoDebt",
        [](ContexteSync &c) {
            c.venteLocale(QStringLiteral("v1"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
            c.operation(QStringLiteral("vente.creer"), vente("v1", "p9", "u", "1", "d1"));
        },
        client("d1", 1000),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The sale names client d1, but its local row has nothing left to pay, so 1000 + 0 =
            // 1000.
            EXPECT_EQ(c.client(QStringLiteral("d1"))->soldeDu, 1000);
        } },
    { "CreditSaleInSecondCurrencyAtItsOwnRate",
        [](ContexteSync &c) {
            // Today's rate differs: the operation's own rate is the one that counts.
            c.ecrireMeta(QStringLiteral("taux"),
                QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"3000","saisi_le":null})"));
            c.venteLocale(QStringLiteral("v1"), QStringLiteral("USD"), 5000, QStringLiteral("d1"));
            c.operation(QStringLiteral("vente.creer"), vente("v1", "p9", "u", "1", "d1"));
        },
        client("d1", 1000),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // The 5000 due is in hundredths of a dollar: 50 USD x 2800 = 140000 CDF, added to the
            // 1000 pulled. Using the stored rate of 3000 would give 150000 instead.
            EXPECT_EQ(c.client(QStringLiteral("d1"))->soldeDu, 1000 + 140000);
        } },
    { "PendingPaymentLowersDebt",
        [](ContexteSync &c) {
            c.operation(QStringLiteral("reglement_client.creer"),
                { { "id", "r1" },
                    { "client_id", "d1" },
                    { "montant", 2000 },
                    { "devise", "CDF" },
                    { "mode", "especes" },
                    { "taux", tauxUsdCdf() },
                    { "regle_le", "2025-03-01T09:30:00.000Z" } });
        },
        client("d1", 10000),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            // A payment counts against the debt: 10000 - 2000 = 8000. Paid in the main currency it
            // needs no conversion, yet a payload without its rate is still rejected, as
            // FailThePreparation checks.
            EXPECT_EQ(c.client(QStringLiteral("d1"))->soldeDu, 8000);
        } },
    { "NoMainCurrencyNoDebtEffect",
        [](ContexteSync &c) {
            c.operation(QStringLiteral("reglement_client.creer"),
                { { "id", "r1" },
                    { "client_id", "d1" },
                    { "montant", 2000 },
                    { "devise", "CDF" },
                    { "taux", tauxUsdCdf() } });
        },
        client("d1", 10000),
        std::nullopt,
        [](ContexteSync &c) {
            // The same payment would give 8000 if a main currency were known.
            EXPECT_EQ(c.client(QStringLiteral("d1"))->soldeDu, 10000);
        } },
    { "AnsweredOperationsNoLongerCount",
        [](ContexteSync &c) {
            const QString id = QStringLiteral("op1");
            c.operation(
                QStringLiteral("achat.creer"), { { "agence_id", "a1" }, { "lignes", lignes("p9", nullptr, "2") } }, id);
            c.tx([=](Transaction &t) {
                // Marks the operation as sent, as an accepted push does. Its 2 units are then
                // taken to be in the server's balance already, so adding them again would give 12
                // instead of 10.
                Changement<Operation> envoyee;
                envoyee.avec(&Operation::statut, QStringLiteral("envoyee"));
                t.mettreAJour(t.schema().operations(), envoyee, t.schema().operations().col(&Operation::id).egal(id));
            });
        },
        solde("a1", "p9", "10"),
        QStringLiteral("CDF"),
        [](ContexteSync &c) {
            EXPECT_EQ(c.stock(A, P), QStringLiteral("10"));
        } },
};

INSTANTIATE_TEST_SUITE_P(Sync, EffetsEnAttente, ::testing::ValuesIn(casEffets), [](const auto &info) {
    return std::string(info.param.nom);
});

// A pending payload that cannot be read fails the page before any of its changes is written.
TEST(EffetsEnAttenteIllisibles, FailThePreparation)
{
    // The second payload has every field the first lacks or holds, but its amount is text: "2000"
    // is rejected, not converted to a number.
    const Json illisibles[] = {
        { { "client_id", "d1" }, { "montant", 2000 }, { "devise", "CDF" } }, // no rate
        { { "client_id", "d1" }, { "montant", "2000" }, { "devise", "CDF" }, { "taux", tauxUsdCdf() } },
    };
    for (const auto &payload : illisibles) {
        // A fresh context for each payload, so that the exception comes from this payload and not
        // from one queued in an earlier round.
        ContexteSync c;
        c.operation(QStringLiteral("reglement_client.creer"), payload);
        AppliquerPull applicateur(QStringLiteral("CDF"));
        EXPECT_ANY_THROW(c.tx([&](Transaction &t) { applicateur.preparer(t); })) << payload.dump();
    }
    // In order: a quantity that is no number, lines that are no array, a closing without its
    // obtained quantity, and a sale without its agency.
    const std::pair<const char *, Json> autres[] = {
        { "achat.creer", { { "agence_id", "a1" }, { "lignes", lignes("p9", nullptr, "deux") } } },
        { "achat.creer", { { "agence_id", "a1" }, { "lignes", "pas un tableau" } } },
        { "lot.cloturer", { { "agence_id", "a1" }, { "produit_id", "p9" } } },
        { "vente.creer", { { "lignes", lignes("p9", nullptr, "1") } } },
    };
    for (const auto &[type, payload] : autres) {
        ContexteSync c;
        c.operation(QString::fromUtf8(type), payload);
        AppliquerPull applicateur(QStringLiteral("CDF"));
        EXPECT_ANY_THROW(c.tx([&](Transaction &t) { applicateur.preparer(t); })) << payload.dump();
    }
    // A payload that is not JSON at all.
    ContexteSync c;
    // Inserted directly, because operation() writes a dumped Json value and so cannot produce
    // malformed text.
    c.tx([](Transaction &t) {
        t.inserer(t.schema().operations(),
            Changement<Operation>()
                .avec(&Operation::id, QStringLiteral("x"))
                .avec(&Operation::type, QStringLiteral("achat.creer"))
                .avec(&Operation::payload, QStringLiteral("{pas du json"))
                .avec(&Operation::creeLe, ContexteSync::maintenant));
    });
    AppliquerPull applicateur(QStringLiteral("CDF"));
    EXPECT_ANY_THROW(c.tx([&](Transaction &t) { applicateur.preparer(t); }));
}

// Operations of other types have no effect, and absent "lignes" count as none.
TEST(EffetsEnAttenteSansEffet, OtherTypesAndEmptyLines)
{
    ContexteSync c;
    c.operation(QStringLiteral("client.creer"), { { "id", "d9" }, { "nom", "N" }, { "telephone", nullptr } });
    c.operation(QStringLiteral("lot.creer"), { { "id", "l1" }, { "agence_id", "a1" } });
    c.operation(QStringLiteral("lot.demarrer"), { { "id", "l1" } });
    c.operation(QStringLiteral("achat.creer"), { { "agence_id", "a1" } });
    AppliquerPull applicateur(QStringLiteral("CDF"));
    c.tx([&](Transaction &t) { applicateur.preparer(t); });
    // Both sets must be empty, not just sum to zero: these four operations create no entry for an
    // article or a client.
    EXPECT_TRUE(applicateur.effets().stocks().isEmpty());
    EXPECT_TRUE(applicateur.effets().dettes().isEmpty());
}
}
