/*
 * Drives the local server from outside over HTTP, then checks the answers and the state it exposes
 * in process, such as stock, debts and recorded requests. GoogleTest builds a new ServeurLocalTest
 * per test, so its server starts again from the demo data: 120 sodas and 75.5 units of rice in the
 * first agency, 12000 CDF owed by Amina. Scripts, verdicts, holds and suspensions are set on the
 * server object before the request they are to alter. The last test gives its own server a fixed
 * clock and calls it through AppelsVers.
 */
#include "ServeurLocal.h"

#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "Requetes.h"

#include <httplib.h>

namespace
{
using namespace requetes;

// Appels is a protected base so that the test bodies can call get(), post() and pousser() as their
// own. They all reach the member server through port().
class ServeurLocalTest : public testing::Test, protected Appels
{
protected:
    [[nodiscard]] int port() const override
    {
        return serveur.port();
    }

    // Listening as soon as it is constructed: the tests call it at once, with no start step. What
    // one test sells, suspends or scripts is gone before the next one begins.
    ServeurLocal serveur;
};

TEST_F(ServeurLocalTest, EcouteSurLaBoucleLocaleAvecUnPortLibre)
{
    // Both servers are alive at the same time, so the two ports can differ only if each server
    // takes a free one. A fixed port would make the second one clash with the first.
    ServeurLocal autre;
    EXPECT_GT(serveur.port(), 0);
    EXPECT_NE(autre.port(), serveur.port());
    EXPECT_EQ(serveur.origine(), "http://127.0.0.1:" + std::to_string(serveur.port()));
    // Sent with no headers at all: a client reads the configuration before it has a token or a
    // company.
    auto r = client().Get("/api/v1/configuration");
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body)["domaine"], D::domaine);
}

TEST_F(ServeurLocalTest, ConnexionRendLeJetonLePrefixeEtLesCartes)
{
    const Json corps{ { "code_entreprise", D::code },
        { "identifiant", D::caissierIdentifiant },
        { "mot_de_passe", D::caissierMotDePasse },
        { "appareil", Json{ { "id", appareil }, { "nom", "Android" } } } };
    // The explicit empty headers replace the default entetes(), which would add the owner's token.
    // Logging in has to work without one, and the token expected below is the cashier's, so it
    // comes from the credentials in the body.
    auto r = post("auth/connexion", corps, {});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const auto reponse = Json::parse(r->body);
    EXPECT_EQ(reponse["token"], D::caissierJeton);
    EXPECT_TRUE(reponse["prefixe"].is_string());
    EXPECT_EQ(reponse["utilisateur"]["id"], D::caissierId);
    EXPECT_EQ(reponse["entreprise"]["devise_principale"], "CDF");
    EXPECT_EQ(reponse["serveur"]["domaine"], D::domaine);
    // The same user on the same device keeps its prefix.
    EXPECT_EQ(Json::parse(post("auth/connexion", corps, {})->body)["prefixe"], reponse["prefixe"]);
}

TEST_F(ServeurLocalTest, ConnexionRefuseeSelonLaCause)
{
    // Only the company code and the password vary, so each refusal below has a single cause: a
    // wrong password gives 422 on the "identifiant" field, an unknown company 404.
    const auto corps = [](const char *code, const char *motDePasse) {
        return Json{ { "code_entreprise", code },
            { "identifiant", D::proprietaireIdentifiant },
            { "mot_de_passe", motDePasse },
            { "appareil", Json{ { "id", appareil }, { "nom", "Android" } } } };
    };
    auto mauvais = post("auth/connexion", corps(D::code, "faux"), {});
    ASSERT_TRUE(mauvais);
    EXPECT_EQ(mauvais->status, 422);
    EXPECT_TRUE(Json::parse(mauvais->body)["errors"].contains("identifiant"));
    auto inconnue = post("auth/connexion", corps("autre", D::proprietaireMotDePasse), {});
    EXPECT_EQ(inconnue->status, 404);
    // Done last, because the suspension stays in force on this server. The credentials sent next
    // are right, so the 403 can come only from the suspension.
    serveur.suspendre(true);
    auto suspendue = post("auth/connexion", corps(D::code, D::proprietaireMotDePasse), {});
    EXPECT_EQ(suspendue->status, 403);
    EXPECT_EQ(Json::parse(suspendue->body)["code"], "entreprise_suspendue");
}

TEST_F(ServeurLocalTest, RequeteConnecteeRefuseeSelonLEtatDuCompte)
{
    // One way for a logged-in request to be refused. preparer changes the server before the
    // request is sent. code is a Json and not a string so that nullptr can stand for an answer
    // that has no "code" at all, as when the token is absent or unknown.
    struct Cas {
        const char *nom;
        std::function<void(ServeurLocal &)> preparer;
        httplib::Headers entetes;
        int statut;
        Json code;
    };
    const std::vector<Cas> cas = {
        { "sans jeton",
            [](ServeurLocal &) {},
            { { "X-Entreprise", D::code }, { "X-Appareil", appareil } },
            401,
            nullptr },
        { "jeton inconnu", [](ServeurLocal &) {}, entetes("inconnu"), 401, nullptr },
        { "autre entreprise",
            [](ServeurLocal &) {},
            { { "Authorization", std::string("Bearer ") + D::proprietaireJeton },
                { "X-Entreprise", "autre" },
                { "X-Appareil", appareil } },
            403,
            "non_membre" },
        { "appareil revoque",
            [](ServeurLocal &s) { s.revoquerAppareil(appareil); },
            entetes(),
            401,
            "appareil_revoque" },
        { "entreprise suspendue", [](ServeurLocal &s) { s.suspendre(true); }, entetes(), 403, "entreprise_suspendue" },
    };
    for (const auto &c : cas) {
        // A new server for each case: a revoked device or a suspended company would otherwise
        // still be in force for the cases that follow, and would hide their own cause of refusal.
        ServeurLocal local;
        c.preparer(local);
        httplib::Client http("127.0.0.1", local.port());
        auto r = http.Get("/api/v1/moi", c.entetes);
        ASSERT_TRUE(r) << c.nom;
        EXPECT_EQ(r->status, c.statut) << c.nom;
        const auto corps = Json::parse(r->body);
        // An absent "code" is turned into a JSON null before the comparison. Reading corps["code"]
        // directly would not tell a missing key from a key present with a null value.
        EXPECT_EQ(corps.contains("code") ? corps["code"] : Json(nullptr), c.code) << c.nom;
    }
    // A suspension with a message of its own carries it; without one the answer has no "message".
    serveur.suspendre(true, "Abonnement expiré.");
    EXPECT_EQ(Json::parse(get("moi")->body)["message"], "Abonnement expiré.");
    // Suspending again without a message also drops the one set just before; the earlier text must
    // not stay in the answer.
    serveur.suspendre(true);
    EXPECT_FALSE(Json::parse(get("moi")->body).contains("message"));
}

TEST_F(ServeurLocalTest, MoiDonneLesDroitsEtLesAgencesDeLUtilisateur)
{
    // The owner and the cashier are the two ends of the scale: 11 rights and both agencies for the
    // first, no right and the first agency alone for the second. The token in the headers is the
    // one thing that differs between the two calls.
    const auto patron = Json::parse(get("moi")->body);
    EXPECT_EQ(patron["droits"].size(), 11u);
    EXPECT_EQ(patron["agences"].size(), 2u);
    EXPECT_EQ(patron["taux"]["taux"], D::taux);
    EXPECT_EQ(patron["entreprise"]["code"], D::code);
    EXPECT_EQ(patron["serveur"]["domaine"], D::domaine);
    const auto caissier = Json::parse(get("moi", entetes(D::caissierJeton))->body);
    EXPECT_TRUE(caissier["droits"].empty());
    ASSERT_EQ(caissier["agences"].size(), 1u);
    EXPECT_EQ(caissier["agences"][0]["id"], D::agence1);
    // Changed while the server runs: the next answer has to carry the new domain, with no restart
    // and no new login.
    serveur.definirDomaine("nouveau.example");
    EXPECT_EQ(Json::parse(get("moi")->body)["serveur"]["domaine"], "nouveau.example");
}

TEST_F(ServeurLocalTest, VenteBaisseLeStockEtMonteLaDetteUneSeuleFois)
{
    // Read before the push so that the debt can be checked as a difference. The sale takes 2 packs
    // of 6, so 12 bottles: 120 - 12 = 108.
    const auto stockAvant = serveur.stock(D::agence1, D::articleSoda);
    const auto detteAvant = serveur.detteClient(D::clientAmina);
    const auto op = operation("op-1", "vente.creer", venteAmina("v-1"));
    const auto resultats = pousser(Json::array({ op }));
    ASSERT_EQ(resultats.size(), 1u);
    EXPECT_EQ(resultats[0]["id"], "op-1");
    EXPECT_EQ(resultats[0]["statut"], "accepte");
    EXPECT_EQ(stockAvant, "120");
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "108");
    EXPECT_EQ(serveur.detteClient(D::clientAmina), detteAvant + 12000);
    // Sent again (the answer was lost): accepted, not applied twice.
    EXPECT_EQ(pousser(Json::array({ op }))[0]["statut"], "accepte");
    // Applied a second time, the sale would leave 96 bottles and add another 12000 CDF. The
    // operation's id, "op-1", is the same in both pushes and is what lets the server recognise it.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "108");
    EXPECT_EQ(serveur.detteClient(D::clientAmina), detteAvant + 12000);
    const auto vente = serveur.etat()["vente"]["v-1"];
    // 2 x 8500 = 17000 CDF in all, less the 5000 paid. The payload names no seller: vendu_par
    // comes from the token that pushed the operation.
    EXPECT_EQ(vente["total"], 17000);
    EXPECT_EQ(vente["reste_du"], 12000);
    EXPECT_EQ(vente["vendu_par"], D::proprietaireId);
}

TEST_F(ServeurLocalTest, OperationsDeTousLesTypesAppliqueesALEtat)
{
    const Json lignesAchat = Json::array({ Json{ { "article_id", D::articleFarine },
        { "conditionnement_id", D::farineSac50 },
        { "quantite", "2" },
        { "prix_unitaire", 3000 },
        { "devise", "USD" } } });
    // The order inside the batch matters, since later operations use what earlier ones create: the
    // purchase o4 names the supplier made by o2, and o6, o7 and o8 start, feed and close the batch
    // made by o5. Applied in another order, they would refer to ids that do not exist yet.
    const auto resultats = pousser(Json::array({
        operation("o1", "client.creer", Json{ { "id", "cl-1" }, { "nom", "Neema" }, { "telephone", nullptr } }),
        operation("o2", "fournisseur.creer", Json{ { "id", "fo-1" }, { "nom", "Moulin" }, { "telephone", "0991" } }),
        operation("o3",
            "reglement_client.creer",
            Json{ { "id", "r-1" },
                { "client_id", D::clientAmina },
                { "montant", 200 },
                { "devise", "USD" },
                { "mode", "especes" },
                { "taux", taux() },
                { "regle_le", "2025-03-01T09:00:00.000Z" } }),
        operation("o4",
            "achat.creer",
            Json{ { "id", "ac-1" },
                { "agence_id", D::agence1 },
                { "fournisseur_id", "fo-1" },
                { "lot_id", nullptr },
                { "achete_le", "2025-03-01T09:00:00.000Z" },
                { "taux", taux() },
                { "lignes", lignesAchat },
                { "paiements", Json::array() } }),
        operation("o5",
            "lot.creer",
            Json{ { "id", "lot-1" },
                { "agence_id", D::agence1 },
                { "produit_id", D::articlePain },
                { "conditionnement_id", nullptr },
                { "quantite_visee", "100" },
                { "notes", nullptr },
                { "taux", taux() },
                { "lignes",
                    Json::array({ Json{ { "type", "matiere" },
                                      { "article_id", D::articleFarine },
                                      { "conditionnement_id", nullptr },
                                      { "quantite", "10" },
                                      { "prix_unitaire", 1000 },
                                      { "devise", "CDF" } },
                        Json{ { "type", "charge" },
                            { "libelle", "Bois" },
                            { "montant", 5000 },
                            { "devise", "CDF" } } }) } }),
        operation("o6", "lot.demarrer", Json{ { "id", "lot-1" } }),
        operation("o7",
            "lot.consommer",
            Json{ { "id", "cons-1" },
                { "lot_id", "lot-1" },
                { "agence_id", D::agence1 },
                { "lignes",
                    Json::array({ Json{ { "article_id", D::articleFarine },
                        { "conditionnement_id", nullptr },
                        { "quantite", "12.5" } } }) } }),
        operation("o8",
            "lot.cloturer",
            Json{ { "id", "lot-1" },
                { "agence_id", D::agence1 },
                { "produit_id", D::articlePain },
                { "quantite_obtenue", "9" },
                { "conditionnement_id", D::painPanier10 },
                { "pertes", nullptr },
                { "taux", taux() },
                { "charges", Json::array() } }),
    }));
    ASSERT_EQ(resultats.size(), 8u);
    for (const auto &r : resultats)
        EXPECT_EQ(r["statut"], "accepte") << r.dump();
    const auto etat = serveur.etat();
    EXPECT_EQ(etat["client"]["cl-1"]["solde_du"], 0);
    EXPECT_EQ(etat["fournisseur"]["fo-1"]["nom"], "Moulin");
    // USD amounts are in cents and CDF amounts in whole francs. The 200 paid is therefore 2 USD,
    // and 2 x 2800 = 5600 CDF comes off the debt, which leaves 6400.
    EXPECT_EQ(serveur.detteClient(D::clientAmina), 12000 - 5600);
    // 2 bags at 3000 cents are 60 USD, and 60 x 2800 = 168000 CDF. The purchase was sent with no
    // payment, so the whole amount is still owed on the next line.
    EXPECT_EQ(etat["achat"]["ac-1"]["total_principal"], 168000);
    EXPECT_EQ(etat["achat"]["ac-1"]["reste_du_principal"], 168000);
    // 200 kg + 100 bought - 12.5 consumed; 40 loaves + 9 baskets of 10.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleFarine), "287.5");
    EXPECT_EQ(serveur.stock(D::agence1, D::articlePain), "130");
    EXPECT_EQ(etat["lot"]["lot-1"]["statut"], "cloture");
    // The planned cost comes from the lines given at creation: 10 x 1000 for the flour plus 5000
    // for the wood. The 12.5 consumed later changes the stock but not this figure.
    EXPECT_EQ(etat["lot"]["lot-1"]["cout_prevu"], 15000);
    EXPECT_EQ(etat["lot"]["lot-1"]["produit"]["id"], D::articlePain);
}

TEST_F(ServeurLocalTest, OperationInvalideRefuseeSansEffet)
{
    // Each sale starts from the valid one and breaks a single thing, so a refusal can be traced to
    // it. The last two operations of the batch have an unknown type and a lot that does not exist.
    auto sansClient = venteAmina("v-2");
    sansClient["client_id"] = nullptr; // 12000 CDF left to pay and nobody to owe it
    auto articleInconnu = venteAmina("v-3");
    articleInconnu["lignes"][0]["article_id"] = "inconnu";
    auto sansTaux = venteAmina("v-4");
    sansTaux.erase("taux");
    const auto resultats = pousser(Json::array({ operation("a", "vente.creer", sansClient),
        operation("b", "vente.creer", articleInconnu),
        operation("c", "vente.creer", sansTaux),
        operation("d", "inconnu.faire", Json::object()),
        operation("e", "lot.demarrer", Json{ { "id", "aucun" } }) }));
    ASSERT_EQ(resultats.size(), 5u);
    for (const auto &r : resultats) {
        EXPECT_EQ(r["statut"], "rejete") << r.dump();
        EXPECT_TRUE(r["erreur"]["code"].is_string()) << r.dump();
        // That code is the one a scripted erreurServeur() verdict gives. A refusal caused by the
        // payload must carry another, or a client could not tell an operation to send again from
        // one that will be refused each time.
        EXPECT_NE(r["erreur"]["code"], "erreur_serveur");
    }
    // Still the starting values: the refused operations left nothing half done, not even the stock
    // of the sale that failed only for want of a client.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "120");
    EXPECT_EQ(serveur.detteClient(D::clientAmina), 12000);
    // The cashier may sell but not buy.
    const auto achat = pousser(Json::array({ operation("f", "achat.creer", Json{ { "id", "x" } }) }), D::caissierJeton);
    // The payload holds nothing but an id, yet the expected code speaks of rights: the user's
    // right is checked before the contents of the purchase.
    EXPECT_EQ(achat[0]["erreur"]["code"], "non_autorise");
}

TEST_F(ServeurLocalTest, VerdictsScriptesParOperation)
{
    // A verdict is tied to the id of an operation, not to the id of the sale inside it. It has to
    // be set before the push, and it replaces the normal handling of that operation.
    serveur.definirVerdict("refusee",
        ServeurLocal::Verdict::refuse(Json{ { "code", "stock_insuffisant" }, { "message", "Stock insuffisant." } }));
    serveur.definirVerdict("a-renvoyer", ServeurLocal::Verdict::erreurServeur());
    serveur.definirVerdict("oubliee", ServeurLocal::Verdict::omis());
    const auto resultats = pousser(Json::array({ operation("refusee", "vente.creer", venteAmina("v-a")),
        operation("a-renvoyer", "vente.creer", venteAmina("v-b")),
        operation("oubliee", "vente.creer", venteAmina("v-c")),
        operation("normale", "vente.creer", venteAmina("v-d")) }));
    // Four operations were sent and three results come back: the omitted one leaves no entry.
    // Results therefore can't be matched to operations by position, only by "id"; "normale" was
    // sent fourth and is found at index 2.
    ASSERT_EQ(resultats.size(), 3u);
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments. Comparing the whole object also checks that no other field is
    // present.
    EXPECT_EQ(resultats[0],
        (Json{ { "id", "refusee" },
            { "statut", "rejete" },
            { "erreur", { { "code", "stock_insuffisant" }, { "message", "Stock insuffisant." } } } }));
    EXPECT_EQ(resultats[1]["erreur"]["code"], "erreur_serveur");
    EXPECT_EQ(resultats[2]["id"], "normale");
    // Only "normale" took its 12 bottles. The refused, failed and omitted sales changed nothing,
    // though their payloads were valid.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "108");
    EXPECT_FALSE(serveur.operationAppliquee("a-renvoyer"));
    // A verdict serves once: sent again, the operation is applied.
    EXPECT_EQ(
        pousser(Json::array({ operation("a-renvoyer", "vente.creer", venteAmina("v-b")) }))[0]["statut"], "accepte");
    EXPECT_TRUE(serveur.operationAppliquee("a-renvoyer"));
    // 120 - 12 for "normale" - 12 for the operation sent again = 96.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "96");
}

TEST_F(ServeurLocalTest, PullParPagesAvecCurseursCroissants)
{
    // Starts as text and then holds whatever the server returns, an integer here. A text cursor
    // has to go through get<std::string>(), because dump() would put its quotes into the URL.
    Json curseur = "0";
    std::vector<Json> tous;
    std::int64_t precedent = 0;
    // The bound ends the loop even if "fini" never comes, so that a fault in the paging makes the
    // test fail and not run forever.
    for (int page = 0; page < 100; ++page) {
        auto r = get(
            "sync/pull?curseur=" + (curseur.is_string() ? curseur.get<std::string>() : curseur.dump()) + "&limite=7");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
        const auto reponse = Json::parse(r->body);
        EXPECT_LE(reponse["changements"].size(), 7u);
        ASSERT_TRUE(reponse["curseur_suivant"].is_number_integer());
        // Strictly greater: a cursor that stayed in place while changes were being returned would
        // make a client pull the same page again and again.
        EXPECT_GT(reponse["curseur_suivant"].get<std::int64_t>(), precedent);
        precedent = reponse["curseur_suivant"];
        for (const auto &c : reponse["changements"])
            tous.push_back(c);
        curseur = reponse["curseur_suivant"];
        if (reponse["fini"] == true)
            break;
        // Reached only when more pages follow. Such a page has to be full, so a short page is
        // always the last one.
        EXPECT_EQ(reponse["changements"].size(), 7u);
    }
    ASSERT_FALSE(tous.empty());
    EXPECT_EQ(tous.front()["entite"], "agence");
    const auto articles =
        std::count_if(tous.begin(), tous.end(), [](const Json &c) { return c["entite"] == "article"; });
    EXPECT_EQ(articles, 6);
    // Nothing new: an empty last page that keeps the cursor.
    const auto vide = Json::parse(get("sync/pull?curseur=" + curseur.dump() + "&limite=500")->body);
    EXPECT_TRUE(vide["changements"].empty());
    // The client stores the cursor it receives even when nothing is new. If an empty page moved it
    // or reset it, later changes would be skipped or sent twice.
    EXPECT_EQ(vide["curseur_suivant"], curseur);
    EXPECT_EQ(vide["fini"], true);
    // A price change made on the server is the next change pulled.
    serveur.changerPrix(D::sodaBouteille, 1600, "CDF");
    const auto suite = Json::parse(get("sync/pull?curseur=" + curseur.dump() + "&limite=500")->body);
    ASSERT_EQ(suite["changements"].size(), 1u);
    EXPECT_EQ(suite["changements"][0]["entite"], "conditionnement");
    EXPECT_EQ(suite["changements"][0]["entite_id"], D::sodaBouteille);
    EXPECT_EQ(suite["changements"][0]["donnees"]["prix_vente"], 1600);
}

// Answers are compressed as a production server would: gzip for a large text answer when the client takes it,
// nothing otherwise (never brotli, whose slowest setting httplib would use). The decoded body is the same either way.
TEST_F(ServeurLocalTest, CompressionSelonLAcceptEncodingEtLaTaille)
{
    const std::string pull = "/api/v1/sync/pull?curseur=0&limite=1000";
    const std::string petite = "/api/v1/configuration";
    // Each row gives the Accept-Encoding sent, the path and the Content-Encoding expected. The
    // rows check that names match whatever their case, that spaces around ";" are accepted, that
    // q=0 is a refusal and not a low preference, and that a client offering only br gets an
    // uncompressed answer.
    const struct {
        const char *accepte;
        std::string chemin;
        const char *encodage;
    } cas[] = {
        { "gzip, deflate, br", pull, "gzip" }, // what Qt asks for
        { "GZip ; q=0.5", pull, "gzip" },
        { "br", pull, "" },
        { "deflate, gzip;q=0", pull, "" },
        { "identity", pull, "" },
        { "gzip, deflate, br", petite, "" }, // too small to be worth it
    };
    const auto demander = [this](const std::string &chemin, const char *accepte, bool decoder) {
        auto http = client();
        // Without decoding, httplib leaves the body as it came over the wire, so its first bytes
        // and its size can be checked. With decoding, the body is what an ordinary caller would
        // see.
        http.set_decompress(decoder);
        auto h = entetes();
        h.emplace("Accept-Encoding", accepte);
        return http.Get(chemin.c_str(), h);
    };
    for (const auto &c : cas) {
        const auto brute = demander(c.chemin, c.accepte, false);
        ASSERT_TRUE(brute) << c.accepte;
        ASSERT_EQ(brute->status, 200) << c.accepte;
        EXPECT_EQ(brute->get_header_value("Content-Encoding"), c.encodage) << c.accepte << " " << c.chemin;
        const auto sans = demander(c.chemin, "", false);
        ASSERT_TRUE(sans);
        // Checks the test's own data: the compression rows prove something only if the pull answer
        // is a large one.
        if (c.chemin == pull) {
            EXPECT_GT(sans->body.size(), 1024u);
        }
        if (std::string(c.encodage) == "gzip") {
            // The two bytes that open any gzip stream. The header alone would not prove that the
            // body was really compressed.
            EXPECT_EQ(brute->body.substr(0, 2), "\x1f\x8b") << c.accepte;
            EXPECT_LT(brute->body.size(), sans->body.size() / 3) << c.accepte;
        }
        const auto decodee = demander(c.chemin, c.accepte, true);
        ASSERT_TRUE(decodee);
        // Both requests read the same unchanged state, so the decoded text has to equal the
        // uncompressed one byte for byte.
        EXPECT_EQ(decodee->body, sans->body) << c.accepte << " " << c.chemin;
    }
}

TEST_F(ServeurLocalTest, PullEnCurseursTexteEtCurseurInvalide)
{
    serveur.utiliserCurseursTexte(true);
    const auto premiere = Json::parse(get("sync/pull?curseur=0&limite=2")->body);
    ASSERT_TRUE(premiere["curseur_suivant"].is_string());
    // The cursor is text in this mode, so it is taken out of its JSON quotes before it goes into
    // the URL and is passed back exactly as received.
    const auto suivante =
        Json::parse(get("sync/pull?curseur=" + premiere["curseur_suivant"].get<std::string>() + "&limite=2")->body);
    EXPECT_NE(suivante["changements"][0], premiere["changements"][0]);
    serveur.ajouterChangement(Json{
        { "entite", "utilisateur" }, { "entite_id", "x" }, { "action", "upsert" }, { "donnees", Json::object() } });
    // Not a number, negative, fractional, and far beyond the last change. Each is refused with
    // 422; an empty page would let a client with a damaged cursor believe that it is up to date.
    for (const char *mauvais : { "abc", "-1", "1.5", "99999" }) {
        auto r = get(std::string("sync/pull?curseur=") + mauvais + "&limite=500");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 422) << mauvais;
    }
}

TEST_F(ServeurLocalTest, ReponsesScripteesPuisReponseNormale)
{
    // Answers scripted for the same method and path wait in line and are used up one per request,
    // in the order given. The three calls to "moi" below get 422, 500 and 302, and the fourth
    // finds no script left and is answered normally.
    serveur.scripter("GET",
        "moi",
        ServeurLocal::Reponse::erreur(422, Json{ { "message", "Non." }, { "errors", { { "nom", { "a", "b" } } } } }));
    serveur.scripter("GET", "moi", ServeurLocal::Reponse::html(500, "<html>panne</html>"));
    serveur.scripter("GET", "moi", ServeurLocal::Reponse::redirection(302, "https://ailleurs.example/"));
    auto erreur = get("moi");
    EXPECT_EQ(erreur->status, 422);
    EXPECT_EQ(Json::parse(erreur->body)["errors"]["nom"][1], "b");
    EXPECT_EQ(erreur->get_header_value("Content-Type"), "application/json");
    auto html = get("moi");
    EXPECT_EQ(html->status, 500);
    EXPECT_EQ(html->body, "<html>panne</html>");
    // A test on the start of the header only, so that a charset may follow the type.
    EXPECT_EQ(html->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    // httplib does not follow redirections unless told to, so the 302 and its Location can be seen
    // here. The address given is never called.
    auto redirection = get("moi");
    EXPECT_EQ(redirection->status, 302);
    EXPECT_EQ(redirection->get_header_value("Location"), "https://ailleurs.example/");
    EXPECT_EQ(get("moi")->status, 200);
    // A script serves only its own method and path.
    serveur.scripter("POST", "moi", ServeurLocal::Reponse::erreur(500, Json::object()));
    EXPECT_EQ(get("moi")->status, 200);
    // The POST script has not been used and would still answer 500. Once it is cleared, the same
    // request gets the normal answer, 404, since "moi" takes no POST.
    serveur.effacerScripts();
    EXPECT_EQ(post("moi", Json::object())->status, 404);
}

TEST_F(ServeurLocalTest, ConnexionCoupeeSansReponse)
{
    // Dropped twice in a row (a client that sends again once still gets no answer), then answered normally.
    serveur.scripter("POST", "sync/push", ServeurLocal::Reponse::coupure(2));
    const auto corps = Json{ { "operations", Json::array({ operation("x", "vente.creer", venteAmina("v-x")) }) } };
    // A Result that tests false means that no HTTP answer arrived at all, which differs from an
    // error status. post() is used here because pousser() reads the answer.
    EXPECT_FALSE(post("sync/push", corps));
    EXPECT_FALSE(post("sync/push", corps));
    // The dropped requests did reach the server, since both are recorded, but their operation was
    // not applied. The third push of the same body is then the first to have an effect.
    EXPECT_FALSE(serveur.operationAppliquee("x"));
    EXPECT_EQ(serveur.requetes("POST", "sync/push").size(), 2u);
    auto r = post("sync/push", corps);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_TRUE(serveur.operationAppliquee("x"));
}

TEST_F(ServeurLocalTest, ReponseRetenueJusquALaLiberation)
{
    // The hold is placed before the request starts; placed after, it could miss it.
    auto retenue = serveur.retenir("GET", "moi");
    // The call blocks until the answer is released, so it runs on a thread of its own while the
    // test keeps control of the hold. -1 stands for no answer.
    auto reponse = std::async(std::launch::async, [this] {
        auto r = get("moi");
        return r ? r->status : -1;
    });
    // Waits until the server has the request in hand. Without this step, the check that follows
    // could pass just because the request had not been sent yet.
    ASSERT_TRUE(retenue->attendreArrivee(std::chrono::seconds(5)));
    // A normal local answer takes far less than 200 ms, so a future that is still not ready shows
    // that the answer is being held.
    EXPECT_EQ(reponse.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // Has to come before reponse.get() and within the client's 5 second read timeout; past that
    // the call would end with -1 and not 200.
    retenue->liberer();
    EXPECT_EQ(reponse.get(), 200);
}

TEST_F(ServeurLocalTest, ReponseRetenueLibereeALArret)
{
    // Held by pointer so that the test can destroy the server while a request is still waiting in
    // it.
    auto local = std::make_unique<ServeurLocal>();
    auto retenue = local->retenir("GET", "configuration");
    // Copied so that the thread uses a plain number and never touches the server object, which is
    // destroyed while the call is under way.
    const int port = local->port();
    auto reponse = std::async(std::launch::async, [port] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(5, 0);
        return static_cast<bool>(http.Get("/api/v1/configuration"));
    });
    ASSERT_TRUE(retenue->attendreArrivee(std::chrono::seconds(5)));
    local.reset(); // must not hang on the held request
    // Only the end of the call matters. Whether it got an answer or a closed connection is left
    // unchecked, as either may happen when the server stops.
    reponse.wait();
}

TEST_F(ServeurLocalTest, EnregistreChaqueRequeteTelleQuelle)
{
    get("statistiques?annees%5B%5D=2024&annees%5B%5D=2025&mois_du=1&mois_au=3");
    // A form can carry a file but is sent by POST, so the "_method" field says that it stands for
    // a PUT. The record has to show the request as sent, a POST with four parts, and not as the
    // server understood it.
    httplib::MultipartFormDataItems form = {
        { "nom", "Soda", "", "" },
        { "seuil_alerte", "12", "", "" },
        { "_method", "PUT", "", "" },
        { "photo", "\xFF\xD8\xFF", "photo.jpg", "image/jpeg" },
    };
    client().Post((std::string("/api/v1/articles/") + D::articleSoda).c_str(), entetes(), form);
    // Taken after both calls, in order of arrival: the statistics first, then the article.
    const auto requetes = serveur.requetes();
    ASSERT_EQ(requetes.size(), 2u);
    const auto &stats = requetes[0];
    EXPECT_EQ(stats.methode, "GET");
    EXPECT_EQ(stats.chemin, "/api/v1/statistiques");
    // A list of pairs and not a map, because the same name comes twice and the order counts. The
    // escaped %5B%5D is recorded in its decoded form, [].
    const std::vector<std::pair<std::string, std::string>> attendus = {
        { "annees[]", "2024" }, { "annees[]", "2025" }, { "mois_du", "1" }, { "mois_au", "3" }
    };
    EXPECT_EQ(stats.parametres, attendus);
    EXPECT_EQ(stats.parametre("annees[]"), (std::vector<std::string>{ "2024", "2025" }));
    // Asked in lower case though it was sent as "Authorization": header names are looked up
    // whatever their case.
    EXPECT_EQ(stats.entete("authorization"), std::string("Bearer ") + D::proprietaireJeton);
    EXPECT_EQ(stats.entete("X-Appareil"), appareil);
    // A header that was not sent gives a result that tests false.
    EXPECT_FALSE(stats.entete("Accept-Language"));
    // httplib adds entries such as REMOTE_ADDR to the headers a server sees, so they have to be
    // left out of the record.
    for (const auto &[nom, valeur] : stats.entetes)
        EXPECT_EQ(nom.find("REMOTE_"), std::string::npos) << nom; // only what the client sent
    const auto &article = requetes[1];
    ASSERT_EQ(article.parties.size(), 4u);
    EXPECT_EQ(article.parties[0].nom, "nom");
    EXPECT_EQ(article.parties[2].contenu, "PUT");
    EXPECT_EQ(article.parties[3].nom, "photo");
    EXPECT_EQ(article.parties[3].nomFichier, "photo.jpg");
    EXPECT_EQ(article.parties[3].contenu, "\xFF\xD8\xFF");
    // derniere() takes the path without "/api/v1/", as scripter() and retenir() do, while the
    // recorded chemin above holds the full path.
    EXPECT_EQ(serveur.derniere("POST", std::string("articles/") + D::articleSoda)->parties.size(), 4u);
    // The photo is served under /storage/ by the path stored on the article.
    const auto photo = serveur.etat()["article"][D::articleSoda]["photo"].get<std::string>();
    // Asked without headers: an image is served with no token. Getting the same three bytes back
    // shows that the form really changed the article, and that binary content goes through
    // unharmed.
    auto octets = client().Get(("/storage/" + photo).c_str());
    ASSERT_TRUE(octets);
    EXPECT_EQ(octets->body, "\xFF\xD8\xFF");
    serveur.effacerRequetes();
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(ServeurLocalTest, CorrectionEtAnnulationDeVenteDefontLeursEffets)
{
    pousser(Json::array({ operation("op", "vente.creer", venteAmina("v-9")) }));
    ASSERT_EQ(serveur.stock(D::agence1, D::articleSoda), "108");
    // 3 single bottles at 1500 make 4500 CDF, paid in full, in place of the 2 packs with 12000 CDF
    // left to pay.
    const Json correction{ { "devise", "CDF" },
        { "client_id", D::clientAmina },
        { "lignes",
            Json::array({ Json{ { "article_id", D::articleSoda },
                { "conditionnement_id", D::sodaBouteille },
                { "quantite", "3" },
                { "prix_unitaire", 1500 } } }) },
        { "paiements", Json::array({ Json{ { "montant", 4500 }, { "devise", "CDF" }, { "mode", "especes" } } }) } };
    auto r = client().Put(
        (std::string("/api/v1/ventes/") + "v-9").c_str(), entetes(), correction.dump(), "application/json");
    ASSERT_EQ(r->status, 200) << r->body;
    // The correction gives back the 12 bottles of the first version before it takes the new 3: 108
    // + 12 - 3 = 117. Taking the 3 without giving anything back would leave 105.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "117");
    // Back to the debt Amina had before the sale, since the corrected sale is fully paid.
    EXPECT_EQ(serveur.detteClient(D::clientAmina), 12000);
    EXPECT_EQ(post("ventes/v-9/annulation", Json())->status, 200);
    EXPECT_EQ(serveur.stock(D::agence1, D::articleSoda), "120");
    // A cancelled sale can't be cancelled again, or its 3 bottles would return to the stock twice.
    EXPECT_EQ(post("ventes/v-9/annulation", Json())->status, 422);
    // Someone else's sale needs the right to cancel sales.
    pousser(Json::array({ operation("op2", "vente.creer", venteAmina("v-10")) }));
    // pousser() sent v-10 with the owner's token, so for the manager it is someone else's sale.
    EXPECT_EQ(post("ventes/v-10/annulation", Json(), entetes(D::gerantJeton))->status, 403);
}

TEST_F(ServeurLocalTest, PointsDAccesEnLigne)
{
    // One call to an online endpoint and the status it should give. A null corps means that the
    // request has no body.
    struct Cas {
        const char *methode;
        std::string chemin;
        Json corps;
        const char *jeton;
        int statut;
    };
    // The rows run in order on one server, so the effects of the accepted ones add up and are
    // checked after the loop. Several pairs differ by one point only: the same rate sent by the
    // owner and by the cashier, an adjustment of -1.5 and one of 0, a category name and one made
    // of spaces. The owner can't give up his own role, and pages are counted from 1, so page=0 is
    // refused.
    const std::vector<Cas> cas = {
        { "POST",
            "taux",
            { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2850" } },
            D::proprietaireJeton,
            201 },
        { "POST",
            "taux",
            { { "devise_base", "USD" }, { "devise_cotee", "TZS" }, { "taux", "2850" } },
            D::proprietaireJeton,
            422 },
        { "POST",
            "taux",
            { { "devise_base", "USD" }, { "devise_cotee", "CDF" }, { "taux", "2850" } },
            D::caissierJeton,
            403 },
        { "POST",
            "stock/ajustements",
            { { "agence_id", D::agence2 },
                { "article_id", D::articleRiz },
                { "quantite", "-1.5" },
                { "motif", "casse" } },
            D::gerantJeton,
            200 },
        { "POST",
            "stock/ajustements",
            { { "agence_id", D::agence2 }, { "article_id", D::articleRiz }, { "quantite", "0" }, { "motif", "casse" } },
            D::gerantJeton,
            422 },
        { "POST", "categories", { { "nom", "Hygiène" } }, D::gerantJeton, 201 },
        { "POST", "categories", { { "nom", "  " } }, D::gerantJeton, 422 },
        { "PUT",
            std::string("categories/") + D::categorieBoissons,
            { { "nom", "Boissons fraîches" } },
            D::gerantJeton,
            200 },
        { "DELETE", "categories/inconnue", nullptr, D::gerantJeton, 404 },
        { "GET", "utilisateurs", nullptr, D::proprietaireJeton, 200 },
        { "GET", "utilisateurs", nullptr, D::gerantJeton, 403 },
        { "PUT",
            std::string("utilisateurs/") + D::proprietaireId,
            { { "role_id", "caissier" }, { "agences", Json::array() } },
            D::proprietaireJeton,
            422 },
        { "POST", "moi/suppression", { { "mot_de_passe", "faux" } }, D::caissierJeton, 422 },
        { "GET", "proprietaire/tableau-de-bord", nullptr, D::proprietaireJeton, 200 },
        { "GET", "mouvements?type=tous&page=0", nullptr, D::proprietaireJeton, 422 },
        { "GET", "mouvements/export?format=pdf&type=tous", nullptr, D::proprietaireJeton, 200 },
        { "GET", "achats/inconnu", nullptr, D::proprietaireJeton, 404 },
        { "GET", "entreprise", nullptr, D::caissierJeton, 200 },
    };
    for (const auto &c : cas) {
        auto http = client();
        const auto chemin = "/api/v1/" + c.chemin;
        // Dumping a null Json would send the four letters "null", so a row without a body is
        // turned into an empty string first.
        const auto corps = c.corps.is_null() ? std::string() : c.corps.dump();
        httplib::Result r = std::string(c.methode) == "GET" ? http.Get(chemin.c_str(), entetes(c.jeton))
            : std::string(c.methode) == "POST" ? http.Post(chemin.c_str(), entetes(c.jeton), corps, "application/json")
            : std::string(c.methode) == "PUT"  ? http.Put(chemin.c_str(), entetes(c.jeton), corps, "application/json")
                                               : http.Delete(chemin.c_str(), entetes(c.jeton));
        ASSERT_TRUE(r) << c.chemin;
        EXPECT_EQ(r->status, c.statut) << c.methode << " " << c.chemin << " " << r->body;
    }
    // Only the adjustment of -1.5 was accepted, which takes the rice of the second agency from 5
    // to 3.5.
    EXPECT_EQ(serveur.stock(D::agence2, D::articleRiz), "3.5");
    EXPECT_EQ(serveur.etat()["taux"]["courant"]["taux"], "2850");
    EXPECT_EQ(serveur.etat()["categorie"][D::categorieBoissons]["nom"], "Boissons fraîches");
    const auto mouvements = Json::parse(get("mouvements?type=sorties&page=1")->body);
    ASSERT_EQ(mouvements["data"].size(), 1u);
    EXPECT_EQ(mouvements["data"][0]["type"], "ajustement");
    // The movement was entered as -1.5, but the total of what went out is given without its sign.
    EXPECT_EQ(mouvements["totaux"]["sorties"], "1.5");
    EXPECT_TRUE(mouvements["next_page_url"].is_null());
}

TEST_F(ServeurLocalTest, InscriptionEtSesOptions)
{
    // Asked without headers, as the form is filled in before the company or any account exists.
    auto options = client().Get("/api/v1/inscription/options");
    ASSERT_TRUE(options);
    const auto corpsOptions = Json::parse(options->body);
    EXPECT_EQ(corpsOptions["domaine"], D::domaine);
    EXPECT_EQ(corpsOptions["devises"][0], (Json{ { "code", "CDF" }, { "nom", "Franc congolais" } }));
    Json inscription{ { "code", "kivu-shop" },
        { "nom", "Kivu Shop" },
        { "proprietaire_nom", "Ali" },
        { "proprietaire_email", "ali@kivu.example" },
        { "proprietaire_identifiant", "" },
        { "proprietaire_mot_de_passe", "motdepasse" },
        { "type", "achat_vente" },
        { "devise_principale", "CDF" },
        { "devise_secondaire", nullptr },
        { "langue", "fr" } };
    auto cree = post("inscription", inscription, {});
    ASSERT_EQ(cree->status, 201) << cree->body;
    EXPECT_EQ(Json::parse(cree->body)["code"], "kivu-shop");
    // Exactly the same form again: the code now belongs to the company just created, so it is
    // refused.
    auto double_ = post("inscription", inscription, {});
    EXPECT_EQ(double_->status, 422);
    // Two fields are made wrong at once, the code with a capital and a dot, the password with only
    // 5 characters. Both have to be reported in one answer, so that a form can show all its errors
    // together.
    inscription["code"] = "X.evil";
    inscription["proprietaire_mot_de_passe"] = "court";
    const auto erreurs = Json::parse(post("inscription", inscription, {})->body)["errors"];
    ASSERT_EQ(erreurs.size(), 2u);
    EXPECT_EQ(erreurs.begin().key(), "code");
}

// The two business types of the sign-up form are accepted; anything else is refused on the "type" field alone.
TEST_F(ServeurLocalTest, InscriptionSelonLeTypeDActivite)
{
    // type is a Json so that a null and a number can be tried as well as text. The refused texts
    // are close to a valid one, with a capital, a hyphen or a trailing space, which shows that the
    // value is compared exactly and is not tidied first.
    const struct {
        Json type;
        bool accepte;
    } cas[] = {
        { "achat_vente", true },
        { "production", true },
        { "commerce", false },
        { "Achat_vente", false },
        { "achat-vente", false },
        { "achat_vente ", false },
        { "", false },
        { nullptr, false },
        { 1, false },
    };
    int numero = 0;
    for (const auto &c : cas) {
        // A code of its own for each case, "type-1", "type-2" and so on. With a shared code, the
        // cases after the first accepted one would be refused as duplicates, whatever their type.
        const auto code = "type-" + std::to_string(++numero);
        const Json inscription{ { "code", code },
            { "nom", "Boutique" },
            { "proprietaire_nom", "Ali" },
            { "proprietaire_email", "ali@kivu.example" },
            { "proprietaire_identifiant", "" },
            { "proprietaire_mot_de_passe", "motdepasse" },
            { "type", c.type },
            { "devise_principale", "CDF" },
            { "devise_secondaire", "USD" },
            { "langue", "sw" } };
        const auto r = post("inscription", inscription, {});
        ASSERT_TRUE(r) << c.type;
        const auto corps = Json::parse(r->body);
        if (c.accepte) {
            EXPECT_EQ(r->status, 201) << c.type << " " << r->body;
            EXPECT_EQ(corps["code"], code);
        } else {
            EXPECT_EQ(r->status, 422) << c.type;
            // The whole "errors" object is compared, so an error on any other field makes the case
            // fail too.
            EXPECT_EQ(corps["errors"], (Json{ { "type", Json::array({ "Le type d'activité est invalide." }) } }))
                << c.type;
        }
    }
}

TEST_F(ServeurLocalTest, ApparenceEtProfilDeLEntreprise)
{
    // Only the company is named, with no token: the colours can be shown before anyone logs in. An
    // unknown company gives 404.
    auto apparence = client().Get("/api/v1/apparence", httplib::Headers{ { "X-Entreprise", D::code } });
    ASSERT_TRUE(apparence);
    EXPECT_EQ(Json::parse(apparence->body)["couleurs"].size(), 2u);
    EXPECT_EQ(client().Get("/api/v1/apparence", httplib::Headers{ { "X-Entreprise", "autre" } })->status, 404);
    // The colours are sent as numbered fields and replace the whole list, so the theme goes from
    // two colours to three. In the logo, the \x escape stops at 89 because P is not a hexadecimal
    // digit.
    httplib::MultipartFormDataItems form = {
        { "nom", "Boutique Neuve", "", "" },
        { "langue", "sw", "", "" },
        { "couleurs[0]", "#2563EB", "", "" },
        { "couleurs[1]", "#7C3AED", "", "" },
        { "couleurs[2]", "#16A34A", "", "" },
        { "logo", "\x89PNG", "logo.png", "image/png" },
    };
    auto r = client().Post("/api/v1/entreprise", entetes(), form);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const auto entreprise = Json::parse(r->body);
    EXPECT_EQ(entreprise["nom"], "Boutique Neuve");
    EXPECT_EQ(entreprise["theme"]["couleurs"].size(), 3u);
    const auto logo = entreprise["theme"]["logo"].get<std::string>();
    EXPECT_EQ(client().Get(("/storage/" + logo).c_str())->body, "\x89PNG");
    EXPECT_EQ(Json::parse(get("moi")->body)["entreprise"]["langue"], "sw");
    // Index 2 is the first colour field. The rest of the form stays valid, so the 422 comes from
    // this value, which is not written as # and six digits.
    form[2].content = "bleu";
    EXPECT_EQ(client().Post("/api/v1/entreprise", entetes(), form)->status, 422);
    // The colour is still wrong here, but the cashier gets 403 and not 422: the right is checked
    // before the fields.
    EXPECT_EQ(client().Post("/api/v1/entreprise", entetes(D::caissierJeton), form)->status, 403);
}

TEST_F(ServeurLocalTest, NouvelArticleAvecSesConditionnementsArriveParLePull)
{
    // The starting point for the pull made after the article is added. The limit has to be large
    // enough for all the demo data to fit in one page, or older changes would mix with the three
    // expected below.
    const auto curseur = Json::parse(get("sync/pull?curseur=0&limite=1000")->body)["curseur_suivant"].dump();
    httplib::MultipartFormDataItems form = {
        { "nom", "Jus de mangue", "", "" },
        { "reference", "JUS-1", "", "" },
        { "categorie_id", D::categorieBoissons, "", "" },
        { "seuil_alerte", "6", "", "" },
        { "nature", "marchandise", "", "" },
        { "unite_base", "bouteille", "", "" },
        { "prix_vente", "2000", "", "" },
        { "devise_prix", "CDF", "", "" },
        { "conditionnements[0][nom]", "Carton", "", "" },
        { "conditionnements[0][facteur]", "12", "", "" },
    };
    auto r = client().Post("/api/v1/articles", entetes(D::gerantJeton), form);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    const auto id = Json::parse(r->body)["id"].get<std::string>();
    const auto changements = Json::parse(get("sync/pull?curseur=" + curseur + "&limite=500")->body)["changements"];
    // One form gives three changes: the article, its base unit and the box of 12. The article
    // comes first, so a client that applies them in order already knows it when its packagings
    // arrive.
    ASSERT_EQ(changements.size(), 3u);
    EXPECT_EQ(changements[0]["entite"], "article");
    EXPECT_EQ(changements[0]["entite_id"], id);
    EXPECT_EQ(changements[1]["donnees"]["est_unite_base"], true);
    // The price was given for the article as a whole, and it is stored on the packaging that
    // stands for the base unit.
    EXPECT_EQ(changements[1]["donnees"]["prix_vente"], 2000);
    EXPECT_EQ(changements[2]["donnees"]["facteur"], "12");
    // Changing the price of an existing product needs the right to change prices.
    httplib::MultipartFormDataItems prix = {
        { "nom", "Soda 33 cl", "", "" },
        { "_method", "PUT", "", "" },
        { "prix[0][conditionnement_id]", D::sodaBouteille, "", "" },
        { "prix[0][prix_vente]", "1700", "", "" },
        { "prix[0][devise_prix]", "CDF", "", "" },
    };
    const auto adresse = std::string("/api/v1/articles/") + D::articleSoda;
    EXPECT_EQ(client().Post(adresse.c_str(), entetes(D::gerantJeton), prix)->status, 200);
    EXPECT_EQ(serveur.etat()["conditionnement"][D::sodaBouteille]["prix_vente"], 1700);
    // The same form that the manager has just sent with success, so the refusal comes from the
    // cashier's missing right.
    EXPECT_EQ(client().Post(adresse.c_str(), entetes(D::caissierJeton), prix)->status, 403);
}

TEST_F(ServeurLocalTest, AchatModifieEtAnnuleEnLigne)
{
    // 2 bags at 2000 cents are 40 USD, so 112000 CDF at 2800. The 56000 CDF paid is half of it and
    // leaves 56000 owed.
    const Json achat{ { "id", "ac-9" },
        { "agence_id", D::agence1 },
        { "fournisseur_id", D::fournisseurGros },
        { "lot_id", nullptr },
        { "achete_le", "2025-03-01T09:00:00.000Z" },
        { "taux", taux() },
        { "lignes",
            Json::array({ Json{ { "article_id", D::articleRiz },
                { "conditionnement_id", D::rizSac25 },
                { "quantite", "2" },
                { "prix_unitaire", 2000 },
                { "devise", "USD" } } }) },
        { "paiements", Json::array({ Json{ { "montant", 56000 }, { "devise", "CDF" }, { "mode", "especes" } } }) } };
    ASSERT_EQ(
        pousser(Json::array({ operation("op-a", "achat.creer", achat) }), D::gerantJeton)[0]["statut"], "accepte");
    // 75.5 in stock at the start, plus 2 bags of 25.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleRiz), "125.5");
    auto lu = get("achats/ac-9", entetes(D::gerantJeton));
    ASSERT_EQ(lu->status, 200);
    const auto copie = Json::parse(lu->body);
    EXPECT_EQ(copie["id"], "ac-9");
    EXPECT_EQ(copie["lignes"][0]["conditionnement_id"], D::rizSac25);
    EXPECT_EQ(copie["total_principal"], 112000);
    EXPECT_EQ(copie["reste_du_principal"], 56000);
    // Replaces the supplier, the lines and the payments all together. With no packaging given, the
    // quantity counts in the base unit: 10 and not 10 bags.
    Json modification{ { "fournisseur_id", nullptr },
        { "lot_id", nullptr },
        { "lignes",
            Json::array({ Json{ { "article_id", D::articleRiz },
                { "conditionnement_id", nullptr },
                { "quantite", "10" },
                { "prix_unitaire", 2500 },
                { "devise", "CDF" } } }) },
        { "paiements", Json::array() } };
    auto r = client().Put("/api/v1/achats/ac-9", entetes(D::gerantJeton), modification.dump(), "application/json");
    ASSERT_EQ(r->status, 200) << r->body;
    // The 50 first bought are taken out before the 10 are added: 125.5 - 50 + 10 = 85.5.
    EXPECT_EQ(serveur.stock(D::agence1, D::articleRiz), "85.5");
    EXPECT_EQ(post("achats/ac-9/annulation", Json(), entetes(D::gerantJeton))->status, 200);
    // Cancelling removes what the changed purchase brought, 10 and not 50, which gives the
    // starting stock again. The purchase itself is kept, marked "annule".
    EXPECT_EQ(serveur.stock(D::agence1, D::articleRiz), "75.5");
    EXPECT_EQ(serveur.etat()["achat"]["ac-9"]["statut"], "annule");
}

TEST_F(ServeurLocalTest, StatistiquesEtTableauSuiventLesVentes)
{
    auto vente = venteAmina("v-s");
    vente["devise"] = "USD"; // 2 packs at 30 USD, 10 USD paid in CDF: 50 USD owed
    vente["lignes"][0]["prix_unitaire"] = 3000;
    // 28000 CDF at 2800 is the 10 USD paid, so a sale in one currency is settled in part in the
    // other.
    vente["paiements"][0]["montant"] = 28000;
    ASSERT_EQ(pousser(Json::array({ operation("op-s", "vente.creer", vente) }))[0]["statut"], "accepte");
    // The 50 USD still owed are added in CDF: 50 x 2800 = 140000.
    EXPECT_EQ(serveur.detteClient(D::clientAmina), 12000 + 140000);
    const auto stats = Json::parse(get("statistiques?annees[]=2024&annees[]=2025&mois_du=2&mois_au=3")->body);
    // Two years times the months 2 and 3 make four rows, by year and then by month, so March 2025
    // is the last. Months without a sale are present with 0, which spares a chart from having to
    // fill gaps.
    ASSERT_EQ(stats["par_mois"].size(), 4u);
    // The full 60 USD counts as turnover, paid or not: 60 x 2800 = 168000.
    EXPECT_EQ(stats["par_mois"][3], (Json{ { "annee", 2025 }, { "mois", 3 }, { "chiffre_affaires", 168000 } }));
    EXPECT_EQ(stats["par_mois"][0]["chiffre_affaires"], 0);
    ASSERT_EQ(stats["par_categorie"].size(), 1u);
    EXPECT_EQ(stats["par_categorie"][0]["categorie"], "Boissons");
    ASSERT_EQ(stats["meilleurs"].size(), 1u);
    // Counted in bottles, the base unit, and not as the 2 packs that were sold.
    EXPECT_EQ(stats["meilleurs"][0]["quantite"], "12");
    EXPECT_TRUE(stats["valeur_stock"].is_number_integer());
    EXPECT_EQ(get("statistiques?mois_du=1&mois_au=13")->status, 422);
    const auto tableau = Json::parse(get("proprietaire/tableau-de-bord")->body);
    ASSERT_EQ(tableau.size(), 1u);
    EXPECT_EQ(tableau[0]["creances"], 12000 + 140000);
    EXPECT_EQ(tableau[0]["alertes_ouvertes"], 1);
}

TEST_F(ServeurLocalTest, EquipeAjouteeModifieeEtRetiree)
{
    // With a null identifiant, the new user logs in with the email address, as the login below
    // does.
    const Json nouveau{ { "nom", "Rose" },
        { "email", "rose@demo.example" },
        { "identifiant", nullptr },
        { "mot_de_passe", "rose12345" },
        { "role_id", "caissier" },
        { "agences", Json::array({ D::agence2 }) } };
    auto cree = post("utilisateurs", nouveau);
    ASSERT_EQ(cree->status, 201) << cree->body;
    const auto id = Json::parse(cree->body)["id"].get<std::string>();
    EXPECT_EQ(post("utilisateurs", nouveau)->status, 422); // already in the team
    const auto connexion = post("auth/connexion",
        Json{ { "code_entreprise", D::code },
            { "identifiant", "rose@demo.example" },
            { "mot_de_passe", "rose12345" },
            { "appareil", Json{ { "id", appareil }, { "nom", "Android" } } } },
        {});
    ASSERT_EQ(connexion->status, 200);
    const auto jeton = Json::parse(connexion->body)["token"].get<std::string>();
    EXPECT_EQ(Json::parse(get("moi", entetes(jeton))->body)["agences"][0]["id"], D::agence2);
    // As a manager with an empty list of agencies, Rose sees both of them, where the cashier's
    // list held the second one only. Her token is the one she got before the change, so the new
    // role applies without another login.
    auto modifie = client().Put(("/api/v1/utilisateurs/" + id).c_str(),
        entetes(),
        Json{ { "role_id", "gerant" }, { "agences", Json::array() } }.dump(),
        "application/json");
    ASSERT_EQ(modifie->status, 200);
    EXPECT_EQ(Json::parse(get("moi", entetes(jeton))->body)["agences"].size(), 2u);
    const auto liste = Json::parse(get("utilisateurs")->body);
    // The three demo users and Rose.
    EXPECT_EQ(liste["utilisateurs"].size(), 4u);
    EXPECT_EQ(liste["utilisateurs"][0]["modifiable"], false); // the only owner
    EXPECT_EQ(liste["utilisateurs"][0]["moi"], true);
    EXPECT_EQ(liste["roles"].size(), 3u);
    EXPECT_EQ(client().Delete(("/api/v1/utilisateurs/" + id).c_str(), entetes())->status, 200);
    auto refuse = get("moi", entetes(jeton));
    // 403 and not 401: the token is still recognised, but its user no longer belongs to the
    // company.
    EXPECT_EQ(refuse->status, 403);
    EXPECT_EQ(Json::parse(refuse->body)["code"], "non_membre");
}
}

namespace
{
// Reports and stamped dates follow the server's clock, not the machine's: a demo fixed on a day sees that day's sales.
TEST(ServeurLocalHorloge, LeJourDesRapportsEtLesDatesSuiventLHorlogeDonnee)
{
    using namespace std::chrono;
    ServeurLocal::Options options;
    // Set before the server is built, because the demo data is stamped during construction, as the
    // date of the current rate shows below.
    options.horloge = [] {
        return sys_days(2025y / March / 1) + 9h;
    };
    ServeurLocal serveur(options);
    const AppelsVers appels(serveur.port());

    EXPECT_EQ(serveur.etat()["taux"]["courant"]["saisi_le"], "2025-03-01T09:00:00.000Z");
    // One minute before the server's day begins, and in February while that day is in March. This
    // one sale therefore checks both the daily and the monthly total.
    auto veille = venteAmina("v-veille");
    veille["vendu_le"] = "2025-02-28T23:59:00.000Z";
    const auto resultats = appels.pousser(Json::array(
        { operation("op-jour", "vente.creer", venteAmina("v-jour")), operation("op-veille", "vente.creer", veille) }));
    ASSERT_EQ(resultats.size(), 2u);
    EXPECT_EQ(resultats[0]["statut"], "accepte");
    EXPECT_EQ(resultats[1]["statut"], "accepte");
    const auto tableau = Json::parse(appels.get("proprietaire/tableau-de-bord")->body);
    ASSERT_EQ(tableau.size(), 1u);
    // Both sales were accepted, so counting the earlier one too would give 34000. If the machine's
    // own date were used, the sale of 1 March 2025 would be missed as well.
    EXPECT_EQ(tableau[0]["ventes_jour_principal"], 17000);
    EXPECT_EQ(tableau[0]["ventes_mois_principal"], 17000);

    auto ajuste = appels.post("stock/ajustements",
        Json{
            { "agence_id", D::agence1 }, { "article_id", D::articleRiz }, { "quantite", "-1" }, { "motif", "casse" } });
    ASSERT_EQ(ajuste->status, 200) << ajuste->body;
    // The request gives no date, so the movement takes it from the server's clock, which stays at
    // nine o'clock however long the test runs.
    EXPECT_EQ(serveur.etat()["mouvements"].back()["date"], "2025-03-01T09:00:00.000Z");
}
}
