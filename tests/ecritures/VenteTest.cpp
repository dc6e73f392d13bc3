/*
 * Checks what recording a cart as a sale leaves behind: the sale with its lines and payments, the
 * next number, the stock balances, the client's debt and one pending operation. The tests fill a
 * `Panier`, pass it to `enregistrerVente`, then compare the returned sale with the stored rows and
 * the JSON payload. The cart's id becomes the sale's id, so recording the same cart again returns
 * the first sale and writes nothing. Refused carts and incomplete sessions are checked with
 * snapshots of the store around the call.
 */
#include <QHash>

#include "BancEcritures.h"
#include "donnees/sync/PayloadsOperations.h"

using nlohmann::ordered_json;

namespace
{

// The id of a service: it is sold with `stockable` false and never has a stock balance.
const QString livraison = QStringLiteral("livraison");

// `facteur` is the number of stock units in one packaging: 2 sold at factor "12" take 24 from the
// balance. `prix` is the price of one packaging, in the smallest unit of `devise`. The names just
// repeat the ids.
ArticleVente article(const char *articleId,
    const char *conditionnementId,
    const char *facteur,
    std::int64_t prix,
    const char *devise,
    bool stockable = true)
{
    ArticleVente a;
    a.articleId = QString::fromLatin1(articleId);
    a.conditionnementId = QString::fromLatin1(conditionnementId);
    a.nom = a.articleId;
    a.conditionnement = a.conditionnementId;
    a.prixVente = prix;
    a.devisePrix = QString::fromLatin1(devise);
    a.facteur = QString::fromLatin1(facteur);
    a.stockable = stockable;
    return a;
}

class VenteTest : public BancEcritures
{
protected:
    // The query sets no order, so callers sort the rows or look them up by id.
    [[nodiscard]] std::vector<VenteLigne> lignes(const QString &venteId)
    {
        const auto &t = m_base->venteLignes();
        return attendre(m_base->lire(Select(t).filtrer(t.col(&VenteLigne::venteId).egal(venteId))));
    }
    [[nodiscard]] std::vector<VentePaiement> paiements(const QString &venteId)
    {
        const auto &t = m_base->ventePaiements();
        return attendre(m_base->lire(Select(t).filtrer(t.col(&VentePaiement::venteId).egal(venteId))));
    }

    // One pending "vente.creer" whose line and payment ids name the stored rows, field for field.
    void verifierOperation(const Vente &vente)
    {
        // Expects a single operation in the whole store, so it suits tests that record one sale.
        // An ASSERT that fails leaves this helper only; the calling test goes on.
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        const Operation &op = ops.front();
        EXPECT_EQ(op.type, QStringLiteral("vente.creer"));
        EXPECT_EQ(op.statut, QStringLiteral("en_attente"));
        EXPECT_EQ(op.essais, 0);
        EXPECT_FALSE(op.erreur.has_value());
        // The operation has an id of its own, apart from the sale it describes.
        EXPECT_NE(op.id, vente.id);
        EXPECT_EQ(op.creeLe.toSecsSinceEpoch(), m_maintenant.toSecsSinceEpoch());
        const ordered_json p = payload(op);
        EXPECT_EQ(p["id"], vente.id.toStdString());
        EXPECT_EQ(p["numero"], vente.numero.toStdString());
        EXPECT_EQ(p["vendu_le"], "2025-03-01T08:30:00.250Z");

        // Indexed by id because the rows may come back in another order than the payload's.
        QHash<QString, VenteLigne> lignesStockees;
        for (const VenteLigne &l : lignes(vente.id))
            lignesStockees.insert(l.id, l);
        // Equal counts, together with the removal of each row once matched, prove a one-to-one
        // match between payload and store.
        ASSERT_EQ(p["lignes"].size(), static_cast<std::size_t>(lignesStockees.size()));
        for (const auto &objet : p["lignes"]) {
            const QString id = QString::fromStdString(objet["id"].get<std::string>());
            // Must come before the lookup below: `[]` on a mutable QHash would insert an empty row
            // for an unknown id.
            ASSERT_TRUE(lignesStockees.contains(id)) << id.toStdString();
            const VenteLigne &l = lignesStockees[id];
            EXPECT_EQ(objet["article_id"], l.articleId.toStdString());
            EXPECT_EQ(objet["conditionnement_id"], l.conditionnementId.toStdString());
            EXPECT_EQ(objet["quantite"], l.quantite.toStdString());
            EXPECT_EQ(objet["prix_unitaire"], l.prixUnitaire);
            // Last in the loop, since `l` refers into the hash. An id repeated in the payload then
            // fails the `contains` check.
            lignesStockees.remove(id);
        }
        QHash<QString, VentePaiement> paiementsStockes;
        for (const VentePaiement &pa : paiements(vente.id))
            paiementsStockes.insert(pa.id, pa);
        // Same matching as for the lines, by count, lookup and removal.
        ASSERT_EQ(p["paiements"].size(), static_cast<std::size_t>(paiementsStockes.size()));
        for (const auto &objet : p["paiements"]) {
            const QString id = QString::fromStdString(objet["id"].get<std::string>());
            ASSERT_TRUE(paiementsStockes.contains(id)) << id.toStdString();
            EXPECT_EQ(objet["montant"], paiementsStockes[id].montant);
            EXPECT_EQ(objet["devise"], paiementsStockes[id].devise.toStdString());
            EXPECT_EQ(objet["mode"], paiementsStockes[id].mode.toStdString());
            paiementsStockes.remove(id);
        }
    }
};

TEST_F(VenteTest, VenteEnDevisePrincipaleAvecCreditEtRupture)
{
    // No rate of the day is stored: a sale uses its cart's rate.
    poserSolde(agence, farine, "20");
    ajouterClient(QStringLiteral("c1"), 1000);
    // The three lines make 2 × 12000 + 3 × 1100 + 5000 = 32300 CDF; the quantity left out for the
    // service counts as 1.
    Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
    panier.ajouter(article("farine", "farine-c12", "12", 12000, "CDF"), dec("2"));
    panier.ajouter(article("farine", "farine-u", "1", 1100, "CDF"), dec("3"));
    panier.ajouter(article("livraison", "livraison-u", "1", 5000, "CDF", false));
    panier.ajouterPaiement(10000, QStringLiteral("CDF"), QStringLiteral("especes"));
    // 500 cents at 2800 make 14000 CDF, so 24000 is paid in all and 8300 stays due.
    panier.ajouterPaiement(500, QStringLiteral("USD"), QStringLiteral("mobile_money"));

    const VenteLocale resultat = attendre(m_ecritures->enregistrerVente(panier, agence, QStringLiteral("c1")));

    const Vente &v = resultat.vente;
    EXPECT_EQ(v.id, panier.id());
    // The number joins the sale prefix and a counter padded to six digits.
    EXPECT_EQ(v.numero, QStringLiteral("V7-000001"));
    EXPECT_EQ(v.agenceId, agence);
    EXPECT_EQ(v.clientId, QStringLiteral("c1"));
    EXPECT_EQ(v.devise, QStringLiteral("CDF"));
    EXPECT_EQ(v.total, 32300);
    EXPECT_EQ(v.paye, 24000); // 10000 + 5,00 $ at 2800
    EXPECT_EQ(v.rendu, 0);
    EXPECT_EQ(v.resteDu, 8300);
    EXPECT_EQ(v.statut, QStringLiteral("validee"));
    EXPECT_EQ(v.etat, QStringLiteral("locale"));
    EXPECT_EQ(v.venduPar, QStringLiteral("7"));
    EXPECT_EQ(v.venduLe.toSecsSinceEpoch(), m_maintenant.toSecsSinceEpoch());

    // 2 cartons of 12 and 3 units leave 20 - 27; the service moves nothing.
    EXPECT_EQ(resultat.ruptures, QStringList{ farine });
    // Both packagings draw on one balance, so the article is listed as short once for its two
    // lines. The shortage is reported, yet the sale is recorded.
    EXPECT_EQ(solde(agence, farine), QStringLiteral("-7"));
    // No balance at all, rather than a balance of zero.
    EXPECT_EQ(solde(agence, livraison), std::nullopt);
    // The 8300 due is added to the 1000 already owed.
    EXPECT_EQ(dette(QStringLiteral("c1")), 9300);
    // The counter is kept per prefix and holds the last number given.
    EXPECT_EQ(meta(QStringLiteral("sequence_vente:V7")), QStringLiteral("1"));

    std::vector<std::int64_t> montants;
    for (const VenteLigne &l : lignes(v.id))
        montants.push_back(l.montant);
    // Sorted because the rows are read in no set order.
    std::sort(montants.begin(), montants.end());
    EXPECT_EQ(montants, (std::vector<std::int64_t>{ 3300, 5000, 24000 }));
    verifierOperation(v);
    const ordered_json p = payload(operations().front());
    EXPECT_EQ(p["client_id"], "c1");
    EXPECT_EQ(p["taux"], (ordered_json{ { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2800" } }));
}

TEST_F(VenteTest, VenteEnDeuxiemeDeviseConvertitLaDetteAuTauxDuPanier)
{
    // The stored rate differs from the cart's: the debt follows the cart's.
    poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2500");
    poserSolde(agence, farine, "1");
    ajouterClient(QStringLiteral("c1"), 0);
    Panier panier(QStringLiteral("USD"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
    // 2.5 × 150 = 375 cents; with 100 paid, 275 cents stay due.
    panier.ajouter(article("farine", "farine-u", "1", 150, "USD"), dec("2.50"));
    panier.ajouterPaiement(100, QStringLiteral("USD"), QStringLiteral("especes"));

    const VenteLocale resultat = attendre(m_ecritures->enregistrerVente(panier, agence, QStringLiteral("c1")));

    EXPECT_EQ(resultat.vente.devise, QStringLiteral("USD"));
    EXPECT_EQ(resultat.vente.total, 375);
    EXPECT_EQ(resultat.vente.paye, 100);
    EXPECT_EQ(resultat.vente.resteDu, 275);
    // The stored rate of 2500 would have given 6875 instead.
    EXPECT_EQ(dette(QStringLiteral("c1")), 7700); // 2,75 $ at 2800
    EXPECT_EQ(solde(agence, farine), QStringLiteral("-1.5"));
    EXPECT_EQ(resultat.ruptures, QStringList{ farine });
    verifierOperation(resultat.vente);
    // The whole body, key by key and in order; the line and payment ids were checked above.
    const ordered_json p = payload(operations().front());
    // The quantity entered as "2.50" is written "2.5". Both generated ids are taken from the
    // payload itself, and `dump()` supplies their quotes.
    EXPECT_EQ(p.dump(),
        R"({"id":")" + panier.id().toStdString()
            + R"(","numero":"V7-000001","agence_id":"A1","client_id":"c1","devise":"USD",)"
              R"("taux":{"devise_base":"USD","devise_cotee":"CDF","taux":"2800"},"vendu_le":"2025-03-01T08:30:00.250Z",)"
              R"("lignes":[{"article_id":"farine","conditionnement_id":"farine-u","quantite":"2.5","prix_unitaire":150,)"
              R"("id":)"
            + p["lignes"][0]["id"].dump() + R"(}],"paiements":[{"montant":100,"devise":"USD","mode":"especes","id":)"
            + p["paiements"][0]["id"].dump() + "}]}");
}

TEST_F(VenteTest, LeMemePanierDeuxFoisDonneUneVente)
{
    poserSolde(agence, farine, "5");
    Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
    // 6 units against a balance of 5, so that the first recording reports a shortage which the
    // second must not repeat.
    panier.ajouter(article("farine", "farine-u", "1", 1000, "CDF"), dec("6"));
    panier.ajouterPaiement(6000, QStringLiteral("CDF"), QStringLiteral("especes"));

    const VenteLocale premiere = attendre(m_ecritures->enregistrerVente(panier, agence, std::nullopt));
    // Taken after the first recording: the second must leave the store exactly so.
    const QString apres = instantane();
    const VenteLocale seconde = attendre(m_ecritures->enregistrerVente(panier, agence, std::nullopt));

    EXPECT_EQ(premiere.ruptures, QStringList{ farine });
    // The sale comes back whole, with its first number, while the list of shortages is empty
    // because this call moved no stock.
    EXPECT_EQ(seconde.vente, premiere.vente);
    EXPECT_TRUE(seconde.ruptures.isEmpty());
    EXPECT_EQ(instantane(), apres);
    EXPECT_EQ(operations().size(), 1u);
    EXPECT_EQ(meta(QStringLiteral("sequence_vente:V7")), QStringLiteral("1"));
    EXPECT_EQ(solde(agence, farine), QStringLiteral("-1"));
}

TEST_F(VenteTest, LesNumerosSeSuiventEtLesRupturesSeRepetent)
{
    poserSolde(agence, farine, "-2");
    for (int i = 1; i <= 2; ++i) {
        // A new cart on each turn has a new id; one cart shared by both turns would give a single
        // sale.
        Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
        panier.ajouter(article("livraison", "livraison-u", "1", 500, "CDF", false));
        panier.ajouter(article("farine", "farine-u", "1", 100, "CDF"));
        panier.ajouterPaiement(1000, QStringLiteral("CDF"), QStringLiteral("especes"));
        const VenteLocale r = attendre(m_ecritures->enregistrerVente(panier, agence, std::nullopt));
        // The five zeros are literal, so the pattern holds for one-digit values of `i` only.
        EXPECT_EQ(r.vente.numero, QStringLiteral("V7-00000%1").arg(i));
        // An article already below zero is short again; a service never is.
        EXPECT_EQ(r.ruptures, QStringList{ farine });
        // Cash with change: what is given back is kept, nothing stays due.
        EXPECT_EQ(r.vente.rendu, 400);
        // The amount paid is net of the change: 1000 - 400 = 600, the total of the two lines.
        EXPECT_EQ(r.vente.paye, 600);
        EXPECT_EQ(r.vente.resteDu, 0);
        EXPECT_EQ(r.vente.clientId, std::nullopt);
        // Without a client the key stays in the payload, with a null value.
        EXPECT_EQ(payload(operations().back())["client_id"], nullptr);
    }
    // One unit per turn: -2 - 1 - 1 = -4.
    EXPECT_EQ(solde(agence, farine), QStringLiteral("-4"));
    EXPECT_EQ(operations().size(), 2u);
}

TEST_F(VenteTest, UneVenteSoldeeLaisseLaDetteDuClient)
{
    ajouterClient(QStringLiteral("c1"), 250);
    Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
    panier.ajouter(article("farine", "farine-u", "1", 1000, "CDF"));
    panier.ajouterPaiement(1000, QStringLiteral("CDF"), QStringLiteral("especes"));
    attendre(m_ecritures->enregistrerVente(panier, agence, QStringLiteral("c1")));
    // Nothing stays due, so the earlier debt is neither raised nor paid off.
    EXPECT_EQ(dette(QStringLiteral("c1")), 250);
}

struct CasPanierRefuse {
    const char *nom;
    // False gives a cart that holds a payment but no line.
    bool avecLigne;
    // In CDF, against a single line of 1000: less than that leaves a balance due.
    std::int64_t paiement;
    const char *message;
};

// Printed by name: the default would dump the padding bytes.
void PrintTo(const CasPanierRefuse &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class PanierRefuseTest : public VenteTest, public ::testing::WithParamInterface<CasPanierRefuse>
{
};

TEST_P(PanierRefuseTest, RienNEstEcrit)
{
    const CasPanierRefuse &cas = GetParam();
    Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
    if (cas.avecLigne)
        panier.ajouter(article("farine", "farine-u", "1", 1000, "CDF"));
    panier.ajouterPaiement(cas.paiement, QStringLiteral("CDF"), QStringLiteral("especes"));
    // Taken once the cart is filled, just before the call, so any difference comes from the
    // refused sale.
    const QString avant = instantane();
    EXPECT_EQ(erreur<ErreurArgument>(m_ecritures->enregistrerVente(panier, agence, std::nullopt)),
        QString::fromUtf8(cas.message));
    EXPECT_EQ(instantane(), avant);
}

// In the second case 1000 - 400 = 600 stays due, and there is no client to carry the debt.
INSTANTIATE_TEST_SUITE_P(Ventes,
    PanierRefuseTest,
    ::testing::Values(CasPanierRefuse{ "paiementsSeuls", false, 1000, "Le panier est vide." },
        CasPanierRefuse{ "creditSansClient", true, 400, "Une vente à crédit demande un client." }),
    [](const auto &info) { return std::string(info.param.nom); });

}

namespace
{

// The session values are copied into each write; a value the write needs and the session lacks fails it whole.
TEST_F(VenteTest, UneSessionIncompleteFaitEchouerLEcriture)
{
    ajouterClient(QStringLiteral("c1"), 0);
    poserTaux(QStringLiteral("USD"), QStringLiteral("CDF"), "2800");
    // Builds an unpaid cart of 1000 CDF with a new id on each call, so no attempt counts as a
    // repeat of an earlier one.
    const auto credit = [] {
        Panier panier(QStringLiteral("CDF"), Taux(QStringLiteral("USD"), QStringLiteral("CDF"), dec("2800")));
        panier.ajouter(article("farine", "farine-u", "1", 1000, "CDF"));
        return panier;
    };

    // Opens a session without a main currency, which a debt needs because it is kept in that
    // currency.
    ouvrirSession(std::nullopt);
    QString avant = instantane();
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->enregistrerVente(credit(), agence, QStringLiteral("c1"))),
        QStringLiteral("Devise principale inconnue : synchronisez d'abord."));
    // A payment needs the main currency as well, even when it is made in CDF.
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->encaisserClient(
                  QStringLiteral("c1"), 100, QStringLiteral("CDF"), QStringLiteral("especes"))),
        QStringLiteral("Devise principale inconnue : synchronisez d'abord."));
    EXPECT_EQ(instantane(), avant);
    // Without a balance due, a sale converts nothing and records.
    Panier comptant = credit();
    comptant.ajouterPaiement(1000, QStringLiteral("CDF"), QStringLiteral("especes"));
    // Still the first number: the refused sale above used none up.
    EXPECT_EQ(attendre(m_ecritures->enregistrerVente(comptant, agence, QStringLiteral("c1"))).vente.numero,
        QStringLiteral("V7-000001"));

    attendre(m_session.fermer());
    // Taken again because the paid sale has changed the store since the first snapshot.
    avant = instantane();
    // The main currency is still unknown, yet the prefix is what gets reported: it is checked
    // first.
    EXPECT_EQ(erreur<ErreurEtat>(m_ecritures->enregistrerVente(credit(), agence, QStringLiteral("c1"))),
        QStringLiteral("Aucun préfixe de vente : reconnectez-vous."));
    EXPECT_EQ(instantane(), avant);
}

}
