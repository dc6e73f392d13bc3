/*
 * Checks the recording of a purchase: one call to enregistrerAchat writes the purchase, raises the
 * stock and queues an "achat.creer" operation whose payload is compared in full. Amounts are whole
 * numbers in the smallest unit of their currency, and totals are brought to francs at the day's
 * rate. A purchase not fully paid needs a supplier. The refusal tests compare a snapshot of the
 * database before and after, to show that nothing was written.
 */
#include "BancEcritures.h"

using nlohmann::ordered_json;

namespace
{

class AchatTest : public BancEcritures
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the bench has to be prepared by hand
        // before data is added to it.
        BancEcritures::SetUp();
        poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
        ajouterArticle(QStringLiteral("sucre"), QStringLiteral("Sucre"));
        // One bag holds 50 base units.
        ajouterConditionnement(QStringLiteral("sucre-sac"), QStringLiteral("sucre"), QStringLiteral("Sac"), "50");
    }

    // 1.5 units at 333 FC (500) and 2 bags of 50 at 10,00 $ (56000 FC): 56500 FC.
    static QList<LigneAchat> lignes()
    {
        return { LigneAchat{ QStringLiteral("sucre"), std::nullopt, dec("1.50"), 333, QStringLiteral("CDF") },
            LigneAchat{ QStringLiteral("sucre"), QStringLiteral("sucre-sac"), dec("2"), 1000, QStringLiteral("USD") } };
    }

    [[nodiscard]] Achat achat(const QString &id)
    {
        const auto &t = m_base->achats();
        return attendre(m_base->lireUn(Select(t).filtrer(t.col(&Achat::id).egal(id)))).value();
    }
};

TEST_F(AchatTest, UnAchatPayeEntierementSePasseDeFournisseur)
{
    // 50000 FC plus 2,50 $ at 2800, that is 7000 FC, makes 57000. This covers the 56500 due, so no
    // supplier is needed and the debt is 0, not -500.
    const QString id = attendre(m_ecritures->enregistrerAchat(agence,
        std::nullopt,
        lignes(),
        std::nullopt,
        { Paiement{ 50000, QStringLiteral("CDF"), QStringLiteral("especes") },
            Paiement{ 250, QStringLiteral("USD"), QStringLiteral("banque") } }));

    const Achat a = achat(id);
    EXPECT_EQ(a.agenceId, agence);
    EXPECT_EQ(a.fournisseurId, std::nullopt);
    // A purchase just recorded has no number yet and is in the "locale" state.
    EXPECT_EQ(a.numero, std::nullopt);
    EXPECT_EQ(a.totalPrincipal, 56500);
    EXPECT_EQ(a.resteDuPrincipal, 0);
    EXPECT_EQ(a.etat, QStringLiteral("locale"));
    EXPECT_EQ(a.statut, QStringLiteral("validee"));
    EXPECT_EQ(a.achetePar, QStringLiteral("7"));
    EXPECT_EQ(a.acheteLe.toSecsSinceEpoch(), m_maintenant.toSecsSinceEpoch());
    // Stock is kept in base units: 1.5 + 2 × 50 = 101.5.
    EXPECT_EQ(solde(agence, QStringLiteral("sucre")), QStringLiteral("101.5"));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type, QStringLiteral("achat.creer"));
    // Quantities and the rate travel as text, amounts as numbers. The "1.50" entered is sent as
    // "1.5", and absent identifiers are sent as null, not left out. The rate goes with the
    // operation.
    const ordered_json attendu = { { "id", id.toStdString() },
        { "agence_id", "A1" },
        { "fournisseur_id", nullptr },
        { "lot_id", nullptr },
        { "achete_le", "2025-03-01T08:30:00.250Z" },
        { "taux", { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } } },
        { "lignes",
            { { { "article_id", "sucre" },
                  { "conditionnement_id", nullptr },
                  { "quantite", "1.5" },
                  { "prix_unitaire", 333 },
                  { "devise", "CDF" } },
                { { "article_id", "sucre" },
                    { "conditionnement_id", "sucre-sac" },
                    { "quantite", "2" },
                    { "prix_unitaire", 1000 },
                    { "devise", "USD" } } } },
        { "paiements",
            { { { "montant", 50000 }, { "devise", "CDF" }, { "mode", "especes" } },
                { { "montant", 250 }, { "devise", "USD" }, { "mode", "banque" } } } } };
    // Comparing the dumps of ordered_json makes the order of the keys part of the expectation.
    EXPECT_EQ(payload(ops[0]).dump(), attendu.dump());
}

TEST_F(AchatTest, LesMarchandisesEntrentQuelleQueSoitLaNature)
{
    ajouterArticle(QStringLiteral("conseil"), QStringLiteral("Conseil"), QStringLiteral("service"));
    // The balance starts below zero and the purchase adds to it: -3 + 4 = 1. The service article
    // also enters stock, from nothing to 1.
    poserSolde(agence, QStringLiteral("sucre"), "-3");
    attendre(m_ecritures->enregistrerAchat(agence,
        QStringLiteral("f1"),
        { LigneAchat{ QStringLiteral("conseil"), std::nullopt, dec("1"), 100, QStringLiteral("CDF") },
            LigneAchat{ QStringLiteral("sucre"), QStringLiteral("inconnu"), dec("4"), 100, QStringLiteral("CDF") } },
        QStringLiteral("lot-9"),
        {}));
    EXPECT_EQ(solde(agence, QStringLiteral("conseil")), QStringLiteral("1"));
    // An unknown packaging counts base units.
    EXPECT_EQ(solde(agence, QStringLiteral("sucre")), QStringLiteral("1"));
    const ordered_json p = payload(operations().front());
    EXPECT_EQ(p["lot_id"], "lot-9");
    EXPECT_EQ(p["fournisseur_id"], "f1");
    // Without payment the payload holds an empty array, not null.
    EXPECT_EQ(p["paiements"], ordered_json::array());
}

struct CasReglementAchat {
    const char *nom;
    bool fournisseur;
    QList<Paiement> paiements;
    std::int64_t resteAttendu; // -1: refused
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasReglementAchat &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

// AchatTest already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second copy of that base.
class ReglementAchatTest : public AchatTest, public ::testing::WithParamInterface<CasReglementAchat>
{
};

TEST_P(ReglementAchatTest, ResteDuEtFournisseur)
{
    const CasReglementAchat &cas = GetParam();
    const std::optional<QString> fournisseur =
        cas.fournisseur ? std::optional<QString>(QStringLiteral("f1")) : std::nullopt;
    if (cas.resteAttendu < 0) {
        // The snapshot shows that the refusal leaves no purchase, stock movement or operation half
        // written.
        const QString avant = instantane();
        EXPECT_EQ(erreur<ErreurArgument>(
                      m_ecritures->enregistrerAchat(agence, fournisseur, lignes(), std::nullopt, cas.paiements)),
            QStringLiteral("Un achat à crédit demande un fournisseur."));
        EXPECT_EQ(instantane(), avant);
        return;
    }
    const QString id =
        attendre(m_ecritures->enregistrerAchat(agence, fournisseur, lignes(), std::nullopt, cas.paiements));
    EXPECT_EQ(achat(id).totalPrincipal, 56500);
    EXPECT_EQ(achat(id).resteDuPrincipal, cas.resteAttendu);
}

// One franc short, 56499 of 56500, is already credit and needs a supplier. 10 $ pays 28000 and
// leaves 28500. Paying 60000 leaves 0 and not -3500, so it passes without a supplier.
INSTANTIATE_TEST_SUITE_P(Achats,
    ReglementAchatTest,
    ::testing::Values(CasReglementAchat{ "rienPayeSansFournisseur", false, {}, -1 },
        CasReglementAchat{ "unFrancDeMoinsSansFournisseur",
            false,
            { Paiement{ 56499, QStringLiteral("CDF"), QStringLiteral("especes") } },
            -1 },
        CasReglementAchat{ "rienPayeAvecFournisseur", true, {}, 56500 },
        CasReglementAchat{
            "acompteEnDollars", true, { Paiement{ 1000, QStringLiteral("USD"), QStringLiteral("banque") } }, 28500 },
        CasReglementAchat{ "tropPayeSansFournisseur",
            false,
            { Paiement{ 60000, QStringLiteral("CDF"), QStringLiteral("especes") } },
            0 }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(AchatTest, SansTauxNiLigneRienNEstEcrit)
{
    // The rate set by SetUp is still there, so the missing lines are what causes this refusal.
    EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->enregistrerAchat(agence, QStringLiteral("f1"), {}, std::nullopt, {})),
        QStringLiteral("Un achat demande au moins une ligne."));
    // Emptying this table takes the day's rate away. The snapshot is taken afterwards, so the
    // deletion itself does not count as a change.
    attendre(m_base->supprimer(m_base->meta()));
    const QString avant = instantane();
    EXPECT_EQ(
        erreur<ErreurEtat>(m_ecritures->enregistrerAchat(agence, QStringLiteral("f1"), lignes(), std::nullopt, {})),
        QStringLiteral("Aucun taux du jour : synchronisez d'abord."));
    EXPECT_EQ(instantane(), avant);
    EXPECT_TRUE(operations().empty());
}

}
