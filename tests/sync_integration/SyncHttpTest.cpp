/*
 * Checks synchronisation end to end over HTTP: what is recorded offline is pushed, server changes
 * are pulled, and both sides are compared afterwards. Most tests follow the same path: the fixture
 * does a first run, the test queues local operations or adds changes to the server's journal, sets
 * verdicts, scripted answers or held answers, and runs the engine again. Those server settings
 * have to be in place before the run that they affect. The request log, cleared by the fixture,
 * shows how many calls a run made and with which cursor.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ContexteHttp.h"
#include "domaine/Decimal.h"
#include "domaine/Panier.h"
#include "domaine/Taux.h"
#include "donnees/api/ErreurApi.h"

namespace
{
using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;
using Verdict = ServeurLocal::Verdict;
using Reponse = ServeurLocal::Reponse;

// One journal entry that creates or updates an article. The id is also part of the name, and its
// prefix lets a test count its own articles with nombreArticles().
Json articleServeur(const std::string &id)
{
    return { { "entite", "article" },
        { "entite_id", id },
        { "action", "upsert" },
        { "donnees", { { "nom", "Article " + id }, { "nature", "marchandise" }, { "unite_base", "pièce" } } } };
}

// The price of 1500 CDF is what the expected debts below rest on: two bottles make 3000 CDF.
ArticleVente sodaBouteille()
{
    return { QString::fromUtf8(D::articleSoda),
        std::nullopt,
        QString::fromUtf8(D::sodaBouteille),
        QStringLiteral("Soda"),
        QStringLiteral("Bouteille"),
        1500,
        QStringLiteral("CDF"),
        QStringLiteral("1"),
        true };
}

// A missing or unreadable quantity becomes -999999, a value no test expects, so the comparison
// fails with a visible number instead of dereferencing an empty optional.
Decimal decimal(const std::optional<QString> &texte)
{
    return texte ? Decimal::lire(*texte).value_or(Decimal(-999999)) : Decimal(-999999);
}

class SyncHttp : public ::testing::Test
{
protected:
    ServeurLocal serveur;
    ContexteHttp c{ serveur };

    void SetUp() override
    {
        // The first run brings the demo company's data down and stores a cursor, so later runs
        // receive just what the test adds.
        const BilanSync premiere = c.synchroniser();
        ASSERT_TRUE(premiere.complete()) << premiere.messageErreur().toStdString();
        // Without this, the calls of the first run would be included in the exact request counts
        // checked below.
        serveur.effacerRequetes();
    }

    // A sale of two soda bottles on credit, recorded offline.
    QString venteACredit(const char *client, const QString &devise = QStringLiteral("CDF"))
    {
        // The cart carries its own rate, 2800 CDF for 1 USD, so a sale made in USD can be
        // converted to a debt in CDF without asking the server.
        Panier panier(devise, Taux(QStringLiteral("USD"), QStringLiteral("CDF"), Decimal(2800)));
        panier.ajouter(sodaBouteille(), Decimal(2));
        const VenteLocale vente =
            attendre(c.ecritures.enregistrerVente(panier, QString::fromUtf8(D::agence1), QString::fromUtf8(client)));
        return vente.vente.id;
    }

    // Holds the pull requests since the last effacerRequetes(), in the order they are indexed by
    // the page tests.
    std::vector<ServeurLocal::RequeteRecue> pulls() const
    {
        return serveur.requetes("GET", "sync/pull");
    }
};

TEST_F(SyncHttp, OfflineSaleIsPushedAndPulledBackWithoutCountingTwice)
{
    const Decimal stockServeur = decimal(c.stock(D::agence1, D::articleSoda));
    // Both sides must agree before the sale, otherwise the differences checked afterwards would
    // prove nothing.
    ASSERT_EQ(QString::fromStdString(serveur.stock(D::agence1, D::articleSoda)), stockServeur.texte());
    const qint64 detteServeur = serveur.detteClient(D::clientAmina);
    ASSERT_EQ(c.dette(D::clientAmina), detteServeur);

    const QString venteId = venteACredit(D::clientAmina);
    // The sale shows locally before any push: the stock drops by 2 and the debt grows by 2 x 1500
    // = 3000.
    EXPECT_EQ(decimal(c.stock(D::agence1, D::articleSoda)), stockServeur - Decimal(2));
    EXPECT_EQ(c.dette(D::clientAmina), detteServeur + 3000);

    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    EXPECT_EQ(bilan.envoyees(), 1);
    EXPECT_GE(bilan.recues(), 1);
    EXPECT_EQ(serveur.detteClient(D::clientAmina), detteServeur + 3000);
    // The server has now counted the sale as well. If the local effect were added again to the
    // pulled balances, the stock would be down by 4 and the debt up by 6000.
    EXPECT_EQ(decimal(c.stock(D::agence1, D::articleSoda)), stockServeur - Decimal(2));
    EXPECT_EQ(decimal(c.stock(D::agence1, D::articleSoda)),
        decimal(QString::fromStdString(serveur.stock(D::agence1, D::articleSoda))));
    EXPECT_EQ(c.dette(D::clientAmina), detteServeur + 3000);
    const auto vente = c.tx([=](Transaction &t) {
        const auto &v = t.schema().ventes();
        return t.lireUn(Select(v).filtrer(v.col(&Vente::id).egal(venteId)));
    });
    ASSERT_TRUE(vente);
    EXPECT_EQ(vente->etat, QStringLiteral("serveur"));

    // Nothing more happens on the next run.
    EXPECT_EQ(c.synchroniser().envoyees(), 0);
    EXPECT_EQ(c.dette(D::clientAmina), detteServeur + 3000);
}

// A sale the server could not take yet keeps its effect on the balance and the debt that the pull brings,
// also when it was made in the second currency (converted at the sale's own rate).
TEST_F(SyncHttp, PendingSaleEffectsAreAddedToPulledBalances)
{
    const std::string stockServeur = serveur.stock(D::agence1, D::articleSoda);
    venteACredit(D::clientBaraka, QStringLiteral("USD"));
    // Verdicts are tied to an operation id, so the sale has to be recorded first. With this one
    // the operation stays pending after the push.
    serveur.definirVerdict(c.derniereOperation().toStdString(), Verdict::erreurServeur());
    // This change and the next carry balances that ignore the sale: the stock as it was before it,
    // and a debt of 0. Stored as they are, they would wipe out the effect of the pending sale.
    serveur.ajouterChangement({ { "entite", "stock_solde" },
        { "entite_id", "-" },
        { "action", "upsert" },
        { "donnees",
            { { "agence_id", D::agence1 }, { "article_id", D::articleSoda }, { "quantite", stockServeur } } } });
    serveur.ajouterChangement({ { "entite", "client" },
        { "entite_id", D::clientBaraka },
        { "action", "upsert" },
        { "donnees", { { "nom", "Baraka" }, { "telephone", nullptr }, { "solde_du", 0 } } } });
    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    EXPECT_EQ(bilan.envoyees(), 0);
    EXPECT_EQ(bilan.refusees(), 0);
    EXPECT_EQ(c.operations().back().statut, QStringLiteral("en_attente"));
    EXPECT_EQ(decimal(c.stock(D::agence1, D::articleSoda)), decimal(QString::fromStdString(stockServeur)) - Decimal(2));
    // A bottle of 1500 CDF is 54 cents on a USD cart: 108 cents due, 3024 CDF at the sale's rate of 2800.
    EXPECT_EQ(c.dette(D::clientBaraka), 3024);
}

TEST_F(SyncHttp, VerdictsOfOnePush)
{
    // For each verdict, the expected state of the operation in the outbox: its status, its count
    // of attempts and whether an error is kept.
    struct Cas {
        const char *nom;
        std::optional<Verdict> verdict;
        const char *statut;
        qint64 essais;
        bool erreurStockee;
    };
    // A refusal is final, while a server error leaves the operation pending with one attempt
    // counted. An operation the answer omits also stays pending, but its count remains 0 and no
    // error is stored.
    const Cas cas[] = {
        { "accepte", std::nullopt, "envoyee", 1, false },
        { "refuse avec erreur",
            Verdict::refuse({ { "code", "doublon" }, { "message", "Déjà connu" } }),
            "refusee",
            1,
            true },
        { "refuse sans erreur", Verdict::refuse(nullptr), "refusee", 1, true },
        { "erreur serveur", Verdict::erreurServeur(), "en_attente", 1, true },
        { "omis", Verdict::omis(), "en_attente", 0, false },
    };
    for (const auto &k : cas) {
        attendre(c.ecritures.creerClient(QString::fromUtf8(k.nom), std::nullopt));
        if (k.verdict)
            serveur.definirVerdict(c.derniereOperation().toStdString(), *k.verdict);
    }
    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // Of the five operations one is accepted and two are refused; the two left pending are in
    // neither count.
    EXPECT_EQ(bilan.envoyees(), 1);
    EXPECT_EQ(bilan.refusees(), 2);
    EXPECT_EQ(serveur.requetes("POST", "sync/push").size(), 1u);
    const auto ops = c.operations();
    ASSERT_EQ(ops.size(), std::size(cas));
    // operations() returns them in the order they were queued, so index i matches cas[i].
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].statut, QString::fromUtf8(cas[i].statut)) << cas[i].nom;
        EXPECT_EQ(ops[i].essais, cas[i].essais) << cas[i].nom;
        EXPECT_EQ(ops[i].erreur.has_value(), cas[i].erreurStockee) << cas[i].nom;
    }
    // A refusal without an error is stored as the JSON text "null", not as an absent value, which
    // is why its case expects an error to be present.
    EXPECT_EQ(ops[2].erreur, QStringLiteral("null"));
    EXPECT_TRUE(ops[3].erreur->contains(QStringLiteral("erreur_serveur")));
}

TEST_F(SyncHttp, MoreThanHundredOperationsIncludingOneQueuedDuringAHeldPush)
{
    for (int i = 0; i < 230; ++i)
        attendre(c.ecritures.creerClient(QStringLiteral("Client %1").arg(i), std::nullopt));
    // The hold must be in place before the run starts, or the first push could be answered before
    // the extra client is created.
    auto retenue = serveur.retenir("POST", "sync/push");
    auto tache = c.moteur.synchroniser();
    ASSERT_TRUE(ContexteHttp::attendreQue([&] { return retenue->arrivee(); }));
    // The first batch is already on its way here, so this write has to finish while the run is
    // waiting for its answer.
    attendre(c.ecritures.creerClient(QStringLiteral("Pendant"), std::nullopt));
    const QString pendant = c.derniereOperation();
    retenue->liberer();
    const BilanSync bilan = attendre(std::move(tache));
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // The 230 clients and the one added meanwhile leave in batches of at most 100: 100 + 100 + 31.
    // The late operation is the last of the third batch, which shows that the outbox is read again
    // during the run.
    EXPECT_EQ(bilan.envoyees(), 231);
    const auto pushs = serveur.requetes("POST", "sync/push");
    ASSERT_EQ(pushs.size(), 3u);
    EXPECT_EQ(pushs[0].json()["operations"].size(), 100u);
    EXPECT_EQ(pushs[1].json()["operations"].size(), 100u);
    const Json dernier = pushs[2].json()["operations"];
    EXPECT_EQ(dernier.size(), 31u);
    EXPECT_EQ(dernier.back()["id"], pendant.toStdString());
    EXPECT_TRUE(serveur.operationAppliquee(pendant.toStdString()));
}

TEST_F(SyncHttp, PagesWithNumericAndTextCursors)
{
    for (const bool texte : { false, true }) {
        SCOPED_TRACE(texte);
        serveur.utiliserCurseursTexte(texte);
        serveur.effacerRequetes();
        // A different prefix for each pass keeps the articles of the first pass out of the second
        // count.
        const std::string prefixe = texte ? "t-" : "n-";
        for (int i = 0; i < 1100; ++i)
            serveur.ajouterChangement(articleServeur(prefixe + std::to_string(i)));
        const BilanSync bilan = c.synchroniser();
        ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
        EXPECT_EQ(bilan.recues(), 1100);
        EXPECT_EQ(c.nombreArticles(QString::fromStdString(prefixe)), 1100);
        const auto requetes = pulls();
        // 1100 changes at 500 a page make pages of 500, 500 and 100. The short third page ends the
        // run without another request.
        ASSERT_EQ(requetes.size(), 3u);
        const QString stocke = *c.meta(QStringLiteral("curseur"));
        EXPECT_EQ(stocke.startsWith(u'c'), texte);
        // Starts at 1 because the first request still sends the cursor stored by the previous run,
        // which may have the other form. The later ones send back what the server has just given.
        for (size_t i = 1; i < requetes.size(); ++i)
            EXPECT_EQ(requetes[i].parametre("curseur").front().front() == 'c', texte);
        EXPECT_EQ(requetes[0].parametre("limite"), std::vector<std::string>{ "500" });
    }
    // An empty last page: one request, the cursor stays.
    serveur.effacerRequetes();
    const QString avant = *c.meta(QStringLiteral("curseur"));
    const BilanSync vide = c.synchroniser();
    EXPECT_TRUE(vide.complete());
    EXPECT_EQ(vide.recues(), 0);
    EXPECT_EQ(pulls().size(), 1u);
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), avant);
}

TEST_F(SyncHttp, ServerErrorOnTheSecondPageResumesWhereItStopped)
{
    for (int i = 0; i < 700; ++i)
        serveur.ajouterChangement(articleServeur("e-" + std::to_string(i)));
    // Scripted answers are used in order: the first pull is answered as usual and the second
    // fails, so the error falls between two pages of the same run.
    Reponse normale;
    normale.normale = true;
    serveur.scripter("GET", "sync/pull", normale);
    serveur.scripter("GET", "sync/pull", Reponse::erreur(500, { { "message", "Panne" } }));
    const BilanSync echec = c.synchroniser();
    EXPECT_TRUE(echec.erreurEst<ErreurServeur>());
    EXPECT_EQ(echec.messageErreur(), QStringLiteral("Panne"));
    // The first page of 500 was stored together with its cursor before the error, and the failed
    // run still reports it.
    EXPECT_EQ(echec.recues(), 500);
    const QString curseur = *c.meta(QStringLiteral("curseur"));
    EXPECT_EQ(c.nombreArticles(QStringLiteral("e-")), 500);

    serveur.effacerRequetes();
    const BilanSync reprise = c.synchroniser();
    ASSERT_TRUE(reprise.complete());
    EXPECT_EQ(reprise.recues(), 200);
    // The resumed run starts from the stored cursor, so it receives the remaining 200 of the 700
    // changes and not the first 500 again.
    EXPECT_EQ(pulls().front().parametre("curseur").front(), curseur.toStdString());
    EXPECT_EQ(c.nombreArticles(QStringLiteral("e-")), 700);
}

// These three errors close the session; the database and the pending operations stay.
TEST(SyncHttpSession, ClosingErrorsKeepTheDatabase)
{
    struct Cas {
        const char *nom;
        std::function<void(ServeurLocal &, ContexteHttp &)> provoquer;
        std::function<bool(const BilanSync &)> attendu;
        bool ferme;
    };
    const Cas cas[] = {
        { "revoque",
            [](ServeurLocal &s, ContexteHttp &c) { s.revoquerAppareil(c.session.appareilUid().toStdString()); },
            [](const BilanSync &b) { return b.erreurEst<AppareilRevoque>(); },
            true },
        { "suspendue",
            [](ServeurLocal &s, ContexteHttp &) { s.suspendre(true); },
            [](const BilanSync &b) { return b.erreurEst<EntrepriseSuspendue>(); },
            true },
        { "non membre",
            [](ServeurLocal &s, ContexteHttp &) {
                s.scripter("POST", "sync/push", Reponse::erreur(403, { { "code", "non_membre" } }));
            },
            [](const BilanSync &b) { return b.erreurEst<NonMembre>(); },
            true },
        { "panne",
            [](ServeurLocal &s, ContexteHttp &) {
                s.scripter("POST", "sync/push", Reponse::erreur(503, Json::object()));
            },
            [](const BilanSync &b) { return b.erreurEst<ErreurServeur>(); },
            false },
    };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        // Every case gets its own server and context, since a revoked device or a suspended
        // company would spoil the cases after it.
        ServeurLocal serveur;
        ContexteHttp c(serveur);
        ASSERT_TRUE(c.synchroniser().complete());
        // Queued before the error is provoked, so there is something pending that closing the
        // session could lose.
        attendre(c.ecritures.creerClient(QStringLiteral("Hors ligne"), std::nullopt));
        k.provoquer(serveur, c);
        const BilanSync bilan = c.synchroniser();
        EXPECT_TRUE(k.attendu(bilan)) << bilan.messageErreur().toStdString();
        EXPECT_EQ(c.session.estOuverte(), !k.ferme);
        // The stored token has to go when the session closes and stay when it does not; checking
        // the session object alone would miss a token left in the store.
        EXPECT_EQ(c.coffre.valeurs().contains(QStringLiteral("jeton")), !k.ferme);
        EXPECT_EQ(c.operations().size(), 1u);
        EXPECT_EQ(c.operations().front().statut, QStringLiteral("en_attente"));
        EXPECT_TRUE(c.meta(QStringLiteral("curseur")));
        EXPECT_GT(c.nombreArticles(QString()), 0);
    }
}

TEST_F(SyncHttp, OneRunAtATimeWithAHeldAnswer)
{
    serveur.ajouterChangement(articleServeur("h-1"));
    auto retenue = serveur.retenir("GET", "sync/pull");
    auto premiere = c.moteur.synchroniser();
    ASSERT_TRUE(ContexteHttp::attendreQue([&] { return retenue->arrivee(); }));
    // Asked for while the first run is stuck on its pull, so the two calls are sure to overlap.
    auto seconde = c.moteur.synchroniser();
    retenue->liberer();
    const BilanSync a = attendre(std::move(premiere));
    const BilanSync b = attendre(std::move(seconde));
    EXPECT_TRUE(a.complete());
    EXPECT_EQ(a.recues(), 1);
    // The second call reports the same single change although just one pull was sent: it shares
    // the result of the run in progress instead of starting another.
    EXPECT_EQ(b.recues(), 1);
    EXPECT_EQ(pulls().size(), 1u);
    EXPECT_EQ(serveur.requetes("GET", "moi").size(), 1u);
    // Once that run is over, a new call does start its own, hence the second pull.
    EXPECT_EQ(c.synchroniser().recues(), 0);
    EXPECT_EQ(pulls().size(), 2u);
}

TEST_F(SyncHttp, BatchHeldBackWhileItsOperationsArePending)
{
    const QString lotId = attendre(c.ecritures.creerLot(
        QString::fromUtf8(D::agence1), {}, std::nullopt, {}, QString::fromUtf8(D::articlePain), Decimal(40)));
    // The omitted verdict leaves the batch's creation pending, so the server's version below
    // arrives while local work on the same batch is still unsent.
    serveur.definirVerdict(c.derniereOperation().toStdString(), Verdict::omis());
    serveur.ajouterChangement({ { "entite", "lot" },
        { "entite_id", lotId.toStdString() },
        { "action", "upsert" },
        { "donnees",
            { { "numero", "L-9" },
                { "agence_id", D::agence1 },
                { "produit", { { "id", D::articlePain } } },
                { "statut", "en_cours" },
                { "quantite_visee", "40" } } } });
    ASSERT_TRUE(c.synchroniser().complete());
    const auto lot = [&] {
        return c.tx([=](Transaction &t) {
            const auto &l = t.schema().lots();
            return t.lireUn(Select(l).filtrer(l.col(&Lot::id).egal(lotId)));
        });
    };
    // The pulled values, number L-9 and status en_cours, are not applied. Unlike the balances, to
    // which pending effects are added, the batch keeps its local version whole.
    EXPECT_EQ(lot()->etat, QStringLiteral("locale"));
    EXPECT_EQ(lot()->statut, QStringLiteral("prevision"));
    EXPECT_EQ(lot()->numero, std::nullopt);
}

TEST_F(SyncHttp, PageWhereSomeChangesFail)
{
    // Valid articles stand before and after two incomplete changes, a sale with nothing but its
    // agency and a balance without a quantity, to show that neither stops the rest of the page.
    serveur.ajouterChangement(articleServeur("f-1"));
    serveur.ajouterChangement({ { "entite", "vente" },
        { "entite_id", "v-sans-numero" },
        { "action", "upsert" },
        { "donnees", { { "agence_id", D::agence1 } } } });
    serveur.ajouterChangement({ { "entite", "stock_solde" },
        { "entite_id", "-" },
        { "action", "upsert" },
        { "donnees", { { "agence_id", D::agence1 }, { "article_id", "f-1" } } } });
    serveur.ajouterChangement(articleServeur("f-2"));
    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete());
    // Counts the changes received, including those that could not be applied: 4 received, but just
    // the two articles are found under the prefix.
    EXPECT_EQ(bilan.recues(), 4);
    EXPECT_EQ(c.nombreArticles(QStringLiteral("f-")), 2);
    // The balance without a quantity leaves no row behind, not even one with zero.
    EXPECT_EQ(c.stock(D::agence1, "f-1"), std::nullopt);
}
}
