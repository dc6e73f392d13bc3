/*
 * Checks how one change pulled from the server becomes rows in the local database. A change is a
 * JSON envelope with a kind, an id, an action and a data object; the fixture applies it inside a
 * transaction, and the tests then read the tables back. Changes that must be refused run in a
 * savepoint, so the test can see both the failure and that nothing stayed behind. Several tests
 * apply changes to the same id in sequence, so the order of their steps matters.
 */
#include "donnees/sync/AppliquerPull.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include "ContexteSync.h"
#include "donnees/sync/ErreurChangement.h"

namespace
{
using Json = nlohmann::ordered_json;

// Builds the envelope around the data. The braces become a JSON object because each inner pair
// starts with a string. It always adds a data object, so tests that need a missing or malformed
// envelope field write the envelope out by hand.
Json changement(const char *entite, const char *id, Json donnees, const char *action = "upsert")
{
    return { { "entite", entite }, { "entite_id", id }, { "action", action }, { "donnees", std::move(donnees) } };
}

class AppliquerPullTest : public ::testing::Test
{
protected:
    // For changes that should succeed: nothing is caught here, unlike in echoue.
    void appliquer(const Json &c)
    {
        contexte.tx([&](Transaction &t) { applicateur.appliquer(t, c); });
    }
    // Applies in a savepoint as the engine does; true when the change failed.
    bool echoue(const Json &c)
    {
        return contexte.tx([&](Transaction &t) {
            try {
                // The exception has to leave the savepoint before it is caught, so that the
                // partial writes are rolled back. Catching it inside the outer transaction lets
                // that one finish normally, and later checks see the state from before the failed
                // change.
                t.savepoint([&](Transaction &s) { applicateur.appliquer(s, c); });
                return false;
            } catch (const std::exception &) {
                return true;
            }
        });
    }
    // Reads one row by id, or nothing if there is none. The table is passed as a pointer to the
    // schema's accessor; the caller names the row type, and the table type is deduced. It needs a
    // table with an id column, so stock balances are read through contexte.stock.
    template <class R, class T> std::optional<R> ligne(const T &(SchemaBase::*table)() const, const QString &id)
    {
        return contexte.tx([=](Transaction &t) {
            const auto &tab = (t.schema().*table)();
            return t.lireUn(Select(tab).where(tab.id.egal(id)));
        });
    }
    // Counts every row of the table, whatever sale or client it belongs to. That works because
    // each test gets a fresh fixture.
    template <class T> qint64 nombre(const T &(SchemaBase::*table)() const)
    {
        return contexte.tx([=](Transaction &t) { return qint64(t.lire(Select((t.schema().*table)())).size()); });
    }

    // Must stay declared before applicateur, whose initialiser uses its clock.
    ContexteSync contexte;
    AppliquerPull applicateur{ QStringLiteral("CDF"), contexte.horloge };
};

TEST_F(AppliquerPullTest, ArticleTakesEveryColumnAndDefaults)
{
    appliquer(changement("article",
        "p1",
        { { "nom", "Riz" },
            { "reference", "R-1" },
            { "nature", "marchandise" },
            { "unite_base", "kg" },
            { "seuil_alerte", 5 },
            { "categorie_id", "k1" },
            { "photo", "articles/p1.jpg" } }));
    auto a = ligne<Article>(&SchemaBase::articles, QStringLiteral("p1"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nom, QStringLiteral("Riz"));
    EXPECT_EQ(a->reference, QStringLiteral("R-1"));
    // The threshold is kept as text, so the JSON number 5 is stored as "5".
    EXPECT_EQ(a->seuilAlerte, QStringLiteral("5"));
    EXPECT_TRUE(a->actif); // absent "actif" means active
    EXPECT_EQ(a->categorieId, QStringLiteral("k1"));

    // A later version without the optional keys clears them; only the JSON false deactivates.
    appliquer(changement("article",
        "p1",
        { { "nom", "Riz long" }, { "nature", "marchandise" }, { "unite_base", "kg" }, { "actif", false } }));
    // An upsert replaces the row and does not merge into it: the reference, threshold and photo
    // from the first version are gone because the second did not send them.
    a = ligne<Article>(&SchemaBase::articles, QStringLiteral("p1"));
    EXPECT_EQ(a->nom, QStringLiteral("Riz long"));
    EXPECT_EQ(a->reference, std::nullopt);
    EXPECT_EQ(a->seuilAlerte, std::nullopt);
    EXPECT_EQ(a->photo, std::nullopt);
    EXPECT_FALSE(a->actif);
    // The row is inactive at this point, so this also shows that the earlier false does not
    // linger: 0 is not the JSON false, and the article becomes active again.
    appliquer(changement(
        "article", "p1", { { "nom", "Riz" }, { "nature", "marchandise" }, { "unite_base", "kg" }, { "actif", 0 } }));
    EXPECT_TRUE(ligne<Article>(&SchemaBase::articles, QStringLiteral("p1"))->actif);
}

// The opposite default to an article's "actif": here anything other than the JSON true, including
// the number 1, leaves the flag off.
TEST_F(AppliquerPullTest, PackagingBaseUnitOnlyForJsonTrue)
{
    // No article p1 exists in this test, so a packaging row is accepted even when the article it
    // names is not stored.
    appliquer(changement("conditionnement",
        "c1",
        { { "article_id", "p1" },
            { "nom", "Sac" },
            { "facteur", 25 },
            { "prix_vente", 5000 },
            { "devise_prix", "CDF" },
            { "est_unite_base", 1 } }));
    auto c = ligne<Conditionnement>(&SchemaBase::conditionnements, QStringLiteral("c1"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->facteur, QStringLiteral("25"));
    EXPECT_EQ(c->prixVente, 5000);
    EXPECT_FALSE(c->estUniteBase);
    // The factor may come as a number or as text; 25 and "1" both end up as text. The price is
    // left out this time and must become absent, not keep 5000 or turn into 0.
    appliquer(changement("conditionnement",
        "c1",
        { { "article_id", "p1" }, { "nom", "Kg" }, { "facteur", "1" }, { "est_unite_base", true } }));
    c = ligne<Conditionnement>(&SchemaBase::conditionnements, QStringLiteral("c1"));
    EXPECT_TRUE(c->estUniteBase);
    EXPECT_EQ(c->prixVente, std::nullopt);
}

TEST_F(AppliquerPullTest, SimpleKindsUpsertTheirRow)
{
    appliquer(changement("agence", "a1", { { "nom", "Centre" } }));
    appliquer(changement("categorie", "k1", { { "nom", "Boissons" } }));
    appliquer(changement("client", "d1", { { "nom", "Amina" }, { "telephone", "099" }, { "solde_du", 1234.9 } }));
    appliquer(changement("fournisseur", "f1", { { "nom", "Gros" } }));
    appliquer(changement("achat",
        "h1",
        { { "numero", "A-1" },
            { "agence_id", "a1" },
            { "total_principal", 9000 },
            { "reste_du_principal", 1000 },
            { "achete_le", "2025-03-01T08:00:00Z" } }));
    appliquer(changement("reglement_client",
        "r1",
        { { "client_id", "d1" }, { "montant", 500 }, { "devise", "USD" }, { "regle_le", "2025-03-01T08:00:00Z" } }));
    EXPECT_EQ(ligne<Agence>(&SchemaBase::agences, QStringLiteral("a1"))->nom, QStringLiteral("Centre"));
    EXPECT_EQ(ligne<Category>(&SchemaBase::categories, QStringLiteral("k1"))->nom, QStringLiteral("Boissons"));
    const auto d = ligne<Client>(&SchemaBase::clients, QStringLiteral("d1"));
    EXPECT_EQ(d->soldeDu, 1234); // truncated towards zero
    EXPECT_EQ(d->telephone, QStringLiteral("099"));
    // An optional text that was not sent is stored as absent, not as an empty string.
    EXPECT_EQ(ligne<Fournisseur>(&SchemaBase::fournisseurs, QStringLiteral("f1"))->telephone, std::nullopt);
    const auto h = ligne<Achat>(&SchemaBase::achats, QStringLiteral("h1"));
    // The change carried no "statut", so this is the default. "serveur" in etat is set by the
    // applier and does not come from the data.
    EXPECT_EQ(h->statut, QStringLiteral("validee"));
    EXPECT_EQ(h->etat, QStringLiteral("serveur"));
    // Compared as seconds since the epoch, so only the instant counts and not the time zone the
    // value is read back in.
    EXPECT_EQ(h->acheteLe.toSecsSinceEpoch(), QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
    const auto r = ligne<ReglementsClient>(&SchemaBase::reglementsClients, QStringLiteral("r1"));
    EXPECT_EQ(r->montant, 500);
    EXPECT_EQ(r->etat, QStringLiteral("serveur"));
}

TEST_F(AppliquerPullTest, SaleReplacesLocalVersionLinesAndPayments)
{
    // The local sale has client d1 and the server's version sends a null client, so the check on
    // clientId shows that the server's null wins over the local value.
    contexte.venteLocale(QStringLiteral("v1"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
    // Quantities come once as text and once as a number, and both are stored as text. The figures
    // agree with the sale: 2 x 100 = 200 and 1.5 x 10 = 15 make the total of 215.
    const Json lignes = { { { "id", "l1" },
                              { "article_id", "p1" },
                              { "conditionnement_id", "c1" },
                              { "quantite", "2" },
                              { "prix_unitaire", 100 },
                              { "montant", 200 } },
        { { "id", "l2" },
            { "article_id", "p2" },
            { "conditionnement_id", "c2" },
            { "quantite", 1.5 },
            { "prix_unitaire", 10 },
            { "montant", 15 } } };
    Json donnees = { { "numero", "S-42" },
        { "agence_id", "a1" },
        { "client_id", nullptr },
        { "devise", "CDF" },
        { "total", 215 },
        { "paye", 215 },
        { "rendu", 0 },
        { "reste_du", 0 },
        { "statut", "annulee" },
        { "vendu_le", "2025-03-01T09:00:00.000Z" },
        { "vendu_par", "u1" },
        { "lignes", lignes },
        { "paiements", { { { "id", "pa1" }, { "montant", 215 }, { "devise", "CDF" }, { "mode", "especes" } } } } };
    appliquer(changement("vente", "v1", donnees));
    auto v = contexte.vente(QStringLiteral("v1"));
    EXPECT_EQ(v->numero, QStringLiteral("S-42"));
    EXPECT_EQ(v->statut, QStringLiteral("annulee"));
    EXPECT_EQ(v->etat, QStringLiteral("serveur"));
    EXPECT_EQ(v->clientId, std::nullopt);
    // The count covers the whole table, so a line left over from the local version would push it
    // above two.
    EXPECT_EQ(nombre(&SchemaBase::venteLignes), 2);
    EXPECT_EQ(ligne<VenteLigne>(&SchemaBase::venteLignes, QStringLiteral("l2"))->quantite, QStringLiteral("1.5"));

    // Without "paiements" the stored payments stay; new lines replace the old ones.
    donnees.erase("paiements");
    // The list of lines is the full state of the sale: sending l1 alone must delete l2, taking the
    // count from 2 to 1. An absent "paiements" key means no news about payments, which is
    // different.
    donnees["lignes"] = Json::array({ lignes[0] });
    appliquer(changement("vente", "v1", donnees));
    EXPECT_EQ(nombre(&SchemaBase::venteLignes), 1);
    EXPECT_EQ(nombre(&SchemaBase::ventePaiements), 1);
}

TEST_F(AppliquerPullTest, SaleLineOfAnotherSaleFailsTheWholeSale)
{
    const Json ligneL1 = { { "id", "l1" },
        { "article_id", "p1" },
        { "conditionnement_id", "c1" },
        { "quantite", "1" },
        { "prix_unitaire", 1 },
        { "montant", 1 } };
    Json donnees = { { "numero", "S-1" },
        { "agence_id", "a1" },
        { "devise", "CDF" },
        { "total", 1 },
        { "paye", 1 },
        { "rendu", 0 },
        { "reste_du", 0 },
        { "vendu_le", "2025-03-01T09:00:00Z" },
        { "lignes", { ligneL1 } } };
    appliquer(changement("vente", "v1", donnees));
    // With a new number as well as a new sale id, the line id l1 is what still collides with v1.
    donnees["numero"] = "S-2";
    // Line l1 already belongs to v1. It must be refused, not moved to v2, since moving it would
    // silently take a line away from the first sale.
    EXPECT_TRUE(echoue(changement("vente", "v2", donnees)));
    EXPECT_FALSE(contexte.vente(QStringLiteral("v2"))); // the sale row went back with its lines
    donnees.erase("numero");
    EXPECT_TRUE(echoue(changement("vente", "v3", donnees)));
}

TEST_F(AppliquerPullTest, RateKeptUnlessNotOlder)
{
    // The envelope id is just "-" because the rate is not a row of its own: it is a single value
    // in the meta table under "taux". Each call below is judged against the rate the previous one
    // left, so their order matters.
    const auto taux = [](const char *valeur, Json saisiLe) {
        return changement("taux",
            "-",
            { { "devise_base", "USD" },
                { "devise_cotee", "CDF" },
                { "taux", valeur },
                { "saisi_le", std::move(saisiLe) } });
    };
    appliquer(taux("2800", "2025-03-01T10:00:00Z"));
    // The text is compared exactly, so the stored rate keeps the order of the keys and the time as
    // it was received.
    EXPECT_EQ(contexte.meta(QStringLiteral("taux")),
        QStringLiteral(
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800","saisi_le":"2025-03-01T10:00:00Z"})"));
    appliquer(taux("2700", "2025-03-01T09:00:00Z")); // an hour earlier: ignored
    EXPECT_TRUE(contexte.meta(QStringLiteral("taux"))->contains(QStringLiteral("2800")));
    // 12:00 at +02:00 is 10:00 UTC, equal to the stored time. Times are compared as instants, and
    // only a strictly earlier one is ignored.
    appliquer(taux("2900", "2025-03-01T12:00:00+02:00")); // the same instant: replaces
    EXPECT_TRUE(contexte.meta(QStringLiteral("taux"))->contains(QStringLiteral("2900")));
    appliquer(taux("3000", nullptr)); // no time: replaces
    EXPECT_TRUE(contexte.meta(QStringLiteral("taux"))->contains(QStringLiteral("3000")));
    // Older than every rate before it, yet it wins, because the rate stored just now has no time
    // to compare with.
    appliquer(taux("2500", "2020-01-01T00:00:00Z")); // stored rate has no time: replaces
    EXPECT_TRUE(contexte.meta(QStringLiteral("taux"))->contains(QStringLiteral("2500")));
    // A rate without its value fails instead of storing "null".
    EXPECT_TRUE(echoue(
        changement("taux", "-", { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "saisi_le", nullptr } })));
    // The refused change must leave the last good rate in place.
    EXPECT_TRUE(contexte.meta(QStringLiteral("taux"))->contains(QStringLiteral("2500")));
}

TEST_F(AppliquerPullTest, BatchHeldBackOnlyByPendingBatchOperations)
{
    const Json lot = { { "numero", "L-1" },
        { "agence_id", "a1" },
        { "produit", { { "id", "p1" }, { "nom", "Pain" } } },
        { "statut", "en_cours" },
        { "quantite_visee", "100" },
        { "cout_prevu", 5000.7 },
        { "cout_total_principal", nullptr },
        { "cree_le", "2025-03-01T07:00:00Z" } };
    // Both operations are still waiting to be sent and both name a batch, lot-1 and lot-2. Only
    // the first is a batch operation, so only lot-1 is held back; the purchase does not protect
    // lot-2.
    contexte.operation(QStringLiteral("lot.consommer"),
        { { "id", "x1" }, { "lot_id", "lot-1" }, { "agence_id", "a1" }, { "lignes", Json::array() } });
    contexte.operation(QStringLiteral("achat.creer"), { { "id", "h1" }, { "agence_id", "a1" }, { "lot_id", "lot-2" } });
    appliquer(changement("lot", "lot-1", lot));
    appliquer(changement("lot", "lot-2", lot));
    // Held back is not the same as failed: applying lot-1 raised nothing and simply wrote no row.
    EXPECT_FALSE(ligne<Lot>(&SchemaBase::lots, QStringLiteral("lot-1")));
    const auto l2 = ligne<Lot>(&SchemaBase::lots, QStringLiteral("lot-2"));
    ASSERT_TRUE(l2);
    EXPECT_EQ(l2->etat, QStringLiteral("serveur"));
    EXPECT_EQ(l2->produitId, QStringLiteral("p1"));
    // The column drops the fraction of 5000.7 without rounding up. The details column below still
    // holds the whole data object, with 5000.7 in it.
    EXPECT_EQ(l2->coutPrevu, 5000);
    // A null total cost stays absent and does not become 0, which would read as a batch that cost
    // nothing.
    EXPECT_EQ(l2->coutTotal, std::nullopt);
    EXPECT_EQ(Json::parse(l2->details.toStdString()), lot);
    // Without its product object a batch fails.
    Json sansProduit = lot;
    sansProduit.erase("produit");
    EXPECT_TRUE(echoue(changement("lot", "lot-3", sansProduit)));
    // A creation time that does not parse takes the current time.
    Json sansDate = lot;
    // "hier" is text but not a date. The batch is still accepted, and its time comes from the
    // fixture's clock, which is why the result can be compared with the fixed
    // ContexteSync::maintenant.
    sansDate["cree_le"] = "hier";
    appliquer(changement("lot", "lot-4", sansDate));
    EXPECT_EQ(ligne<Lot>(&SchemaBase::lots, QStringLiteral("lot-4"))->creeLe.toSecsSinceEpoch(),
        ContexteSync::maintenant.toSecsSinceEpoch());
}

TEST_F(AppliquerPullTest, AlertDeletedOnceHandled)
{
    appliquer(changement("alerte_ecart",
        "e1",
        { { "agence_id", "a1" }, { "article_id", "p1" }, { "quantite", "-2" }, { "traitee_le", nullptr } }));
    EXPECT_EQ(ligne<Alerte>(&SchemaBase::alertes, QStringLiteral("e1"))->quantite, QStringLiteral("-2"));
    // The action is still an upsert, but a handling time turns it into a deletion. The data has no
    // quantity, which would fail for an open alert, so the handled case must be decided before the
    // other fields are read.
    appliquer(changement("alerte_ecart", "e1", { { "traitee_le", "2025-03-01T10:00:00Z" } }));
    EXPECT_FALSE(ligne<Alerte>(&SchemaBase::alertes, QStringLiteral("e1")));
}

TEST_F(AppliquerPullTest, DeletionsTouchOnlyTheirOwnRow)
{
    // The payment and the sale both refer to client d1, so deleting the client shows whether the
    // deletion spreads to rows that depend on it.
    appliquer(changement("client", "d1", { { "nom", "Amina" } }));
    appliquer(changement("reglement_client",
        "r1",
        { { "client_id", "d1" }, { "montant", 5 }, { "devise", "CDF" }, { "regle_le", "2025-03-01T08:00:00Z" } }));
    contexte.venteLocale(QStringLiteral("v1"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
    // A balance is identified by branch and article together, so the envelope id "a1" in the
    // deletion below matches only half of its key.
    contexte.tx([](Transaction &t) {
        t.upsert(t.schema().soldes(),
            SoldesCompanion::insert(QStringLiteral("a1"), QStringLiteral("p1"), QStringLiteral("3")));
    });
    // Of these five deletions, only the client's removes anything. Sales and stock balances ignore
    // a deletion, an unknown kind is accepted, and deleting a row that does not exist is not an
    // error.
    appliquer(changement("client", "d1", Json::object(), "suppression"));
    appliquer(changement("vente", "v1", Json::object(), "suppression"));
    appliquer(changement("stock_solde", "a1", Json::object(), "suppression"));
    appliquer(changement("inconnu", "x", Json::object(), "suppression"));
    appliquer(changement("client", "absent", Json::object(), "suppression"));
    EXPECT_FALSE(contexte.client(QStringLiteral("d1")));
    EXPECT_TRUE(contexte.vente(QStringLiteral("v1")));
    EXPECT_TRUE(ligne<ReglementsClient>(&SchemaBase::reglementsClients, QStringLiteral("r1")));
    EXPECT_EQ(contexte.stock(QStringLiteral("a1"), QStringLiteral("p1")), QStringLiteral("3"));
    // A deletion still needs its data object.
    EXPECT_TRUE(echoue({ { "entite", "client" }, { "entite_id", "d2" }, { "action", "suppression" } }));
}

// An unknown kind counts as applied, so the engine does not see a failure for data it has no table
// for.
TEST_F(AppliquerPullTest, UnknownKindIsAcceptedAndIgnored)
{
    EXPECT_FALSE(echoue(changement("utilisateur", "u1", { { "nom", "Paul" } })));
}

// A value the column reads as text must be there: the word "null" is never stored as data.
TEST_F(AppliquerPullTest, MissingTextFormValuesFailTheChange)
{
    // Quantities are accepted as numbers or numeric text, so absent, null and "beaucoup" must all
    // fail. A name is stricter: the number 5 is refused, not turned into "5". The last three cases
    // break the envelope itself: a kind that is not text, a null id, and data that is not an
    // object.
    const Json cas[] = {
        changement("stock_solde", "-", { { "agence_id", "a1" }, { "article_id", "p1" } }),
        changement("stock_solde", "-", { { "agence_id", "a1" }, { "article_id", "p1" }, { "quantite", nullptr } }),
        changement("stock_solde", "-", { { "agence_id", "a1" }, { "article_id", "p1" }, { "quantite", "beaucoup" } }),
        changement("conditionnement", "c1", { { "article_id", "p1" }, { "nom", "Sac" } }),
        changement("alerte_ecart", "e1", { { "agence_id", "a1" }, { "article_id", "p1" } }),
        changement(
            "lot", "l1", { { "agence_id", "a1" }, { "produit", { { "id", "p1" } } }, { "statut", "prevision" } }),
        changement("client", "d1", { { "nom", 5 } }),
        changement("achat",
            "h1",
            { { "agence_id", "a1" }, { "total_principal", 1 }, { "reste_du_principal", 0 }, { "achete_le", "hier" } }),
        { { "entite", 3 }, { "entite_id", "x" }, { "donnees", Json::object() } },
        { { "entite", "client" }, { "entite_id", nullptr }, { "donnees", Json::object() } },
        { { "entite", "client" }, { "entite_id", "d1" }, { "donnees", "texte" } },
    };
    // Each case runs in its own transaction, and the dump in the message tells which one was
    // wrongly accepted.
    for (const auto &c : cas)
        EXPECT_TRUE(echoue(c)) << c.dump();
    // Failing is not enough: the rejected changes must also leave no row behind. A balance stored
    // as the text "null" would show up here as a value.
    EXPECT_EQ(contexte.stock(QStringLiteral("a1"), QStringLiteral("p1")), std::nullopt);
    EXPECT_EQ(nombre(&SchemaBase::conditionnements), 0);
    EXPECT_EQ(nombre(&SchemaBase::alertes), 0);
    EXPECT_EQ(nombre(&SchemaBase::lots), 0);
}
}
