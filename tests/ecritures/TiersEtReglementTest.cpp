/*
 * Checks the creation of clients and suppliers and the payments received from clients. A test
 * writes through `m_ecritures`, reads the row back through `m_base`, then compares the queued
 * operation with the exact payload expected. Payments also move the client's debt, which is held
 * in CDF whatever currency was paid. The refusal test compares snapshots of the store taken before
 * and after, so a partial write would show.
 */
#include "BancEcritures.h"

using nlohmann::ordered_json;

namespace
{

struct CasTiers {
    const char *nom;
    // Selects the creation call, the table read back and the operation type expected, which must
    // all agree.
    bool client;
    // nullopt is a case of its own: the payload must then hold a null "telephone", not leave the
    // key out.
    std::optional<QString> telephone;
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasTiers &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

// `BancEcritures` already brings in the googletest base class, so only the parameter interface is
// added; `TestWithParam` would inherit that base twice.
class TiersTest : public BancEcritures, public ::testing::WithParamInterface<CasTiers>
{
};

TEST_P(TiersTest, LeTiersEtSonOperation)
{
    const CasTiers &cas = GetParam();
    // The accented letter also checks that the text survives storage and the JSON payload.
    const QString nom = QStringLiteral("Maison Élan");
    const QString id = attendre(
        cas.client ? m_ecritures->creerClient(nom, cas.telephone) : m_ecritures->creerFournisseur(nom, cas.telephone));

    // Filled from either table, so that one expectation serves both kinds.
    std::optional<QString> telephone;
    if (cas.client) {
        const auto &t = m_base->clients();
        const auto ligne = attendre(m_base->lireUn(Select(t).filtrer(t.col(&Client::id).egal(id)))).value();
        EXPECT_EQ(ligne.nom, nom);
        EXPECT_EQ(ligne.soldeDu, 0);
        telephone = ligne.telephone;
    } else {
        const auto &t = m_base->fournisseurs();
        const auto ligne = attendre(m_base->lireUn(Select(t).filtrer(t.col(&Fournisseur::id).egal(id)))).value();
        EXPECT_EQ(ligne.nom, nom);
        telephone = ligne.telephone;
    }
    EXPECT_EQ(telephone, cas.telephone);

    const auto ops = operations();
    // Stops here when the count is wrong, because `ops[0]` is read next.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type, QString::fromLatin1(cas.client ? "client.creer" : "fournisseur.creer"));
    EXPECT_NE(ops[0].id, id);
    // The payloads are compared as text, so key order matters. "telephone" is seeded with null to
    // hold its place; the assignment below replaces the value without moving the key.
    ordered_json attendu = { { "id", id.toStdString() }, { "nom", "Maison Élan" }, { "telephone", nullptr } };
    if (cas.telephone)
        attendu["telephone"] = cas.telephone->toStdString();
    EXPECT_EQ(payload(ops[0]).dump(), attendu.dump());
}

INSTANTIATE_TEST_SUITE_P(Tiers,
    TiersTest,
    ::testing::Values(CasTiers{ "clientSansTelephone", true, std::nullopt },
        CasTiers{ "clientAvecTelephone", true, QStringLiteral("+243 81 000") },
        CasTiers{ "fournisseurSansTelephone", false, std::nullopt },
        CasTiers{ "fournisseurAvecTelephone", false, QStringLiteral("0990") }),
    [](const auto &info) { return std::string(info.param.nom); });

class ReglementTest : public BancEcritures
{
protected:
    void SetUp() override
    {
        // The base set-up goes first: the client is added to the bench it prepares.
        BancEcritures::SetUp();
        ajouterClient(QStringLiteral("c1"), 150000);
    }
};

TEST_F(ReglementTest, UnReglementEnDollarsBaisseLaDetteEnFrancs)
{
    // A client's payment takes its rate from the store, unlike a sale, which brings its cart's;
    // without this line the call below is refused.
    poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
    // 5000 is in cents: 50.00 × 2800 takes 140000 CDF off the debt.
    const QString id = attendre(
        m_ecritures->encaisserClient(QStringLiteral("c1"), 5000, QStringLiteral("USD"), QStringLiteral("especes")));

    EXPECT_EQ(dette(QStringLiteral("c1")), 10000); // 150000 - 50,00 $ at 2800
    const auto &t = m_base->reglementsClients();
    const auto ligne = attendre(m_base->lireUn(Select(t).filtrer(t.col(&ReglementsClient::id).egal(id)))).value();
    EXPECT_EQ(ligne.clientId, QStringLiteral("c1"));
    // The row keeps the amount and currency as paid; only the debt is converted.
    EXPECT_EQ(ligne.montant, 5000);
    EXPECT_EQ(ligne.devise, QStringLiteral("USD"));
    EXPECT_EQ(ligne.etat, QStringLiteral("locale"));
    // Compared to the second; the payload below also fixes the milliseconds.
    EXPECT_EQ(ligne.regleLe.toSecsSinceEpoch(), m_maintenant.toSecsSinceEpoch());

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type, QStringLiteral("reglement_client.creer"));
    // The payload carries the rate applied, with its value as a string.
    const ordered_json attendu = { { "id", id.toStdString() },
        { "client_id", "c1" },
        { "montant", 5000 },
        { "devise", "USD" },
        { "mode", "especes" },
        { "taux", { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } } },
        { "regle_le", "2025-03-01T08:30:00.250Z" } };
    EXPECT_EQ(payload(ops[0]).dump(), attendu.dump());
}

TEST_F(ReglementTest, UnReglementAuDelaDeLaDetteLaRendNegative)
{
    // A rate stored as a JSON number still reads.
    attendre(m_base->ecrireMeta(QStringLiteral("taux"),
        QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":2800,"saisi_le":null})")));
    // CDF is the main currency, so the amount counts one for one: 150000 - 200000 = -50000, with
    // no floor at zero.
    attendre(m_ecritures->encaisserClient(
        QStringLiteral("c1"), 200000, QStringLiteral("CDF"), QStringLiteral("mobile_money")));
    EXPECT_EQ(dette(QStringLiteral("c1")), -50000);
}

TEST_F(ReglementTest, LesRefusNEcriventRien)
{
    const QString avant = instantane();
    // A missing rate is an error of state, whereas a bad amount or currency, further down, is an
    // error of argument.
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->encaisserClient(
                  QStringLiteral("c1"), 5000, QStringLiteral("USD"), QStringLiteral("especes"))),
        QStringLiteral("Aucun taux du jour : synchronisez d'abord."));
    EXPECT_EQ(instantane(), avant);
    poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
    // Storing the rate changes the store, so the later refusals need a fresh snapshot to compare
    // with.
    const QString avecTaux = instantane();
    // Zero is refused like a negative amount: the smallest payment accepted is above it.
    for (const std::int64_t montant : { std::int64_t(0), std::int64_t(-5) })
        EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->encaisserClient(
                      QStringLiteral("c1"), montant, QStringLiteral("USD"), QStringLiteral("especes"))),
            QStringLiteral("Le montant doit être positif."));
    // A currency the rate does not join to the main currency.
    EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->encaisserClient(
                  QStringLiteral("c1"), 5000, QStringLiteral("TZS"), QStringLiteral("especes"))),
        QStringLiteral("Le taux USD/CDF ne permet pas de convertir TZS en CDF"));
    EXPECT_EQ(instantane(), avecTaux);
    EXPECT_EQ(dette(QStringLiteral("c1")), 150000);
    EXPECT_TRUE(operations().empty());
}

}
