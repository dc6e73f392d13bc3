/*
 * Runs whole synchronisations of the engine against the fake server and a temporary database. A
 * run pushes the queued operations in batches, pulls changes page by page, then refreshes the
 * profile and stores the time of the sync. A failure in one of these stages skips the later ones,
 * keeps what was already stored and comes back in the BilanSync instead of being thrown. The tests
 * compare the calls the server recorded, the counts and error of the result, and the rows, meta
 * values and session left behind. Answers are scripted before the run, and a hold is used where a
 * test must act while a call is waiting.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ContexteSync.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ErreurApi.h"

namespace
{
using Json = nlohmann::ordered_json;

Json article(const char *id)
{
    return { { "entite", "article" },
        { "entite_id", id },
        { "action", "upsert" },
        { "donnees", { { "nom", "Riz" }, { "nature", "marchandise" }, { "unite_base", "kg" } } } };
}

// Tells whether a pulled article was really written, which the received count alone does not show.
bool articlePresent(ContexteSync &c, const QString &id)
{
    return c.tx([=](Transaction &t) {
        const auto &a = t.schema().articles();
        return t.lireUn(Select(a).filtrer(a.col(&Article::id).egal(id))).has_value();
    });
}

QStringList ids(const QList<OperationAEnvoyer> &lot)
{
    QStringList resultat;
    for (const auto &op : lot)
        resultat.append(op.id);
    return resultat;
}

TEST(MoteurSync, WithoutTokenAndCodeEndsAsRevokedWithoutAnyCall)
{
    ContexteSync c(false);
    // Only the token is put in the vault, without the other values an opened session has. The
    // second load is needed because the constructor already loaded the session from an empty
    // vault.
    c.coffre.poser(QStringLiteral("jeton"), QStringLiteral("t"));
    attendre(c.session.charger());
    ASSERT_TRUE(c.session.jeton());
    c.operation(QStringLiteral("client.creer"), { { "id", "d1" }, { "nom", "N" }, { "telephone", nullptr } });

    const BilanSync bilan = c.synchroniser();
    EXPECT_EQ(bilan.envoyees(), 0);
    EXPECT_EQ(bilan.refusees(), 0);
    EXPECT_EQ(bilan.recues(), 0);
    // The engine reports this error by itself: the checks below show that no endpoint was called.
    EXPECT_TRUE(bilan.erreurEst<AppareilRevoque>());
    EXPECT_EQ(bilan.messageErreur(), QStringLiteral("Cet appareil a été révoqué. Reconnectez-vous."));
    EXPECT_TRUE(c.api.pushs.isEmpty());
    EXPECT_TRUE(c.api.curseurs.isEmpty());
    EXPECT_EQ(c.api.appelsMoi, 0);
    EXPECT_TRUE(c.coffre.valeurs().contains(QStringLiteral("jeton"))); // nothing closed
}

TEST(MoteurSync, PushesInBatchesOfHundredInQueueOrder)
{
    ContexteSync c;
    QStringList attendus;
    for (int i = 0; i < 250; ++i) {
        const QString id = QStringLiteral("op-%1").arg(i, 3, 10, QLatin1Char('0'));
        attendus.append(id);
        c.operation(QStringLiteral("client.creer"), { { "id", "d" }, { "nom", "N" }, { "telephone", nullptr } }, id);
    }
    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // 250 operations make batches of 100, 100 and 50, and no empty push follows the last one.
    ASSERT_EQ(c.api.pushs.size(), 3);
    EXPECT_EQ(c.api.pushs[0].size(), 100);
    EXPECT_EQ(c.api.pushs[1].size(), 100);
    EXPECT_EQ(c.api.pushs[2].size(), 50);
    // The ids of the three batches put end to end must equal the order of insertion, so nothing is
    // lost, repeated or moved at a batch boundary.
    EXPECT_EQ(ids(c.api.pushs[0]) + ids(c.api.pushs[1]) + ids(c.api.pushs[2]), attendus);
    EXPECT_EQ(bilan.envoyees(), 250);
    EXPECT_EQ(c.operationParId(attendus.last()).statut, QStringLiteral("envoyee"));
    // An ordered Json compares its keys in sequence, so this also checks that the payload went
    // through the database without its keys being reordered.
    EXPECT_EQ(c.api.pushs[0][0].payload, Json({ { "id", "d" }, { "nom", "N" }, { "telephone", nullptr } }));
    EXPECT_EQ(c.api.pushs[0][0].creeLe, ContexteSync::maintenant);
}

// The server's verdict on each operation of one push, and what it does to the operation and its record.
TEST(MoteurSync, VerdictsOfOnePush)
{
    ContexteSync c;
    c.venteLocale(QStringLiteral("v-ok"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
    c.achatLocal(QStringLiteral("h-ko"));
    c.reglementLocal(QStringLiteral("r-ko"));
    c.venteLocale(QStringLiteral("v-500"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
    c.venteLocale(QStringLiteral("v-muet"), QStringLiteral("CDF"), 0, QStringLiteral("d1"));
    c.lotLocal(QStringLiteral("l-ok"));
    const Json refus = { { "code", "stock_insuffisant" }, { "message", "Stock insuffisant" } };
    c.operation(QStringLiteral("vente.creer"), { { "id", "v-ok" } }, QStringLiteral("o1"));
    c.operation(QStringLiteral("achat.creer"), { { "id", "h-ko" } }, QStringLiteral("o2"));
    c.operation(QStringLiteral("reglement_client.creer"), { { "id", "r-ko" } }, QStringLiteral("o3"));
    // o4 and o5 are still queued after the push, so their payloads carry the agency, client and
    // lines that the reader of pending effects looks for. With no client and no lines they change
    // no balance. The operations that get a final verdict can do with an id.
    c.operation(QStringLiteral("vente.creer"),
        { { "id", "v-500" }, { "agence_id", "a1" }, { "client_id", nullptr }, { "lignes", Json::array() } },
        QStringLiteral("o4"));
    c.operation(QStringLiteral("vente.creer"),
        { { "id", "v-muet" }, { "agence_id", "a1" }, { "client_id", nullptr }, { "lignes", Json::array() } },
        QStringLiteral("o5"));
    c.operation(QStringLiteral("lot.creer"), { { "id", "l-ok" } }, QStringLiteral("o6"));
    c.api.verdict = [&](const OperationAEnvoyer &op) -> std::optional<ResultatOperation> {
        if (op.id == u"o2")
            return ResultatOperation{ op.id, QStringLiteral("rejete"), refus };
        // A refusal without details is still a refusal; its stored error is the JSON text null.
        if (op.id == u"o3")
            return ResultatOperation{ op.id, QStringLiteral("rejete"), std::nullopt };
        // Rejected with the code erreur_serveur, the operation is not refused for good: it keeps
        // its place in the queue, with the error noted and the attempt counted.
        if (op.id == u"o4")
            return ResultatOperation{ op.id, QStringLiteral("rejete"), Json{ { "code", "erreur_serveur" } } };
        if (op.id == u"o5")
            return std::nullopt;
        // The word differs from the fake's default, accepte, and from the ok used further down:
        // all three count as accepted.
        return ResultatOperation{ op.id, QStringLiteral("applique"), std::nullopt };
    };

    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // Sent are o1 and o6, refused are o2 and o3. The two that stay pending, o4 and o5, are in
    // neither count.
    EXPECT_EQ(bilan.envoyees(), 2);
    EXPECT_EQ(bilan.refusees(), 2);
    EXPECT_EQ(c.api.pushs.size(), 1); // the unanswered one is not sent again in the same run

    struct Attendu {
        const char *operation;
        const char *statut;
        std::optional<QString> erreur;
        // Counts the answers received, not the sends: o5 went out with the others but stays at 0
        // because the server did not mention it.
        qint64 essais;
        const char *table;
        const char *entite;
        const char *etat;
    };
    // Sales, purchases and payments follow the verdict of the operation that created them, while
    // the lot stays locale even though o6 was accepted. A record whose operation is still pending
    // stays locale too.
    const Attendu attendus[] = {
        { "o1", "envoyee", std::nullopt, 1, "ventes", "v-ok", "envoyee" },
        { "o2", "refusee", QString::fromStdString(refus.dump()), 1, "achats", "h-ko", "refusee" },
        { "o3", "refusee", QStringLiteral("null"), 1, "reglements_clients", "r-ko", "refusee" },
        { "o4", "en_attente", QStringLiteral(R"({"code":"erreur_serveur"})"), 1, "ventes", "v-500", "locale" },
        { "o5", "en_attente", std::nullopt, 0, "ventes", "v-muet", "locale" },
        { "o6", "envoyee", std::nullopt, 1, "lots", "l-ok", "locale" },
    };
    for (const auto &a : attendus) {
        const Operation op = c.operationParId(QString::fromUtf8(a.operation));
        EXPECT_EQ(op.statut, QString::fromUtf8(a.statut)) << a.operation;
        EXPECT_EQ(op.erreur, a.erreur) << a.operation;
        EXPECT_EQ(op.essais, a.essais) << a.operation;
        EXPECT_EQ(c.etat(QString::fromUtf8(a.table), QString::fromUtf8(a.entite)), QString::fromUtf8(a.etat))
            << a.operation;
    }

    // The next run sends the two still pending ones again.
    c.api.verdict = nullptr;
    // Without a verdict function the fake accepts everything, so both pending operations now go
    // through.
    EXPECT_EQ(c.synchroniser().envoyees(), 2);
    EXPECT_EQ(ids(c.api.pushs.last()), QStringList({ QStringLiteral("o4"), QStringLiteral("o5") }));
    // One attempt from the first run and one from this one. Acceptance also clears the error kept
    // from the first.
    EXPECT_EQ(c.operationParId(QStringLiteral("o4")).essais, 2);
    EXPECT_EQ(c.operationParId(QStringLiteral("o4")).erreur, std::nullopt);
}

TEST(MoteurSync, OperationQueuedDuringAHeldPushGoesInALaterBatch)
{
    ContexteSync c;
    c.operation(QStringLiteral("client.creer"), { { "id", "d1" } }, QStringLiteral("o1"));
    // The hold must be set before the run starts, since it applies to the next push that arrives.
    auto retenue = c.api.retenirPush();
    auto tache = c.moteur->synchroniser();
    // Waits until the first batch has reached the server. Only then is it certain that o2 is
    // queued too late to be part of it.
    ASSERT_TRUE(ContexteSync::attendreQue([&] { return c.api.pushs.size() == 1; }));
    c.operation(QStringLiteral("client.creer"), { { "id", "d2" } }, QStringLiteral("o2"));
    // Must come before the wait on the task, which could not finish while the push is held.
    retenue->liberer();
    const BilanSync bilan = attendre(std::move(tache));
    // The queue is read again after each batch, so o2 leaves in the same run, in a second push.
    EXPECT_EQ(bilan.envoyees(), 2);
    ASSERT_EQ(c.api.pushs.size(), 2);
    EXPECT_EQ(ids(c.api.pushs[1]), QStringList{ QStringLiteral("o2") });
}

TEST(MoteurSync, FailedPushKeepsTheBatchPendingAndEndsTheRun)
{
    ContexteSync c;
    c.operation(QStringLiteral("client.creer"), { { "id", "d1" } }, QStringLiteral("o1"));
    // The error stands for a call that brought no verdict at all, so o1 must stay as it was:
    // pending, with no attempt counted.
    c.api.echouerPush(std::make_exception_ptr(ErreurReseau()));
    const BilanSync bilan = c.synchroniser();
    EXPECT_TRUE(bilan.erreurEst<ErreurReseau>());
    EXPECT_EQ(c.operationParId(QStringLiteral("o1")).statut, QStringLiteral("en_attente"));
    EXPECT_EQ(c.operationParId(QStringLiteral("o1")).essais, 0);
    // No cursor was recorded, so the pull was not even started after the failed push.
    EXPECT_TRUE(c.api.curseurs.isEmpty());
    EXPECT_TRUE(c.session.estOuverte());
}

TEST(MoteurSync, PayloadThatIsNoObjectEndsTheRunBeforeSending)
{
    ContexteSync c;
    // The text [1,2] is valid JSON, so parsing alone does not stop it; the payload of an operation
    // has to be an object.
    c.tx([](Transaction &t) {
        t.inserer(t.schema().operations(),
            Changement<Operation>()
                .avec(&Operation::id, QStringLiteral("o1"))
                .avec(&Operation::type, QStringLiteral("client.creer"))
                .avec(&Operation::payload, QStringLiteral("[1,2]"))
                .avec(&Operation::creeLe, ContexteSync::maintenant));
    });
    const BilanSync bilan = c.synchroniser();
    EXPECT_FALSE(bilan.complete());
    EXPECT_TRUE(c.api.pushs.isEmpty());
}

TEST(MoteurSync, PagesFollowNumericAndTextCursors)
{
    ContexteSync c;
    c.ecrireMeta(QStringLiteral("curseur"), QStringLiteral("42"));
    // This cursor comes as a number and the next ones as text. The engine must turn 57 into "57"
    // to store it and send it back.
    c.api.ajouterPage(Json::array({ article("p1"), article("p2") }), 57, false);
    c.api.ajouterPage(Json::array({ article("p3") }), "c58", false);
    c.api.ajouterPage(Json::array(), "c59", false); // an empty page ends the pull
    c.api.ajouterPage(Json::array({ article("p4") }), "c60", true);

    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    // Three requests, although four pages are scripted: the empty third page ends the pull even
    // with fini at false. The fourth page stays in the fake's queue for the next run.
    EXPECT_EQ(c.api.curseurs, QStringList({ QStringLiteral("42"), QStringLiteral("57"), QStringLiteral("c58") }));
    // 2 + 1 + 0 changes from the three pages.
    EXPECT_EQ(bilan.recues(), 3);
    // The cursor of the empty page is stored all the same, so the next run does not ask from c58
    // again.
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("c59"));
    EXPECT_TRUE(articlePresent(c, QStringLiteral("p3")));
    EXPECT_FALSE(articlePresent(c, QStringLiteral("p4")));
    EXPECT_EQ(c.meta(QStringLiteral("derniere_synchro")), QStringLiteral("2025-03-01T10:30:00.000"));

    // The next run starts from the stored cursor; a last page with changes is applied before the pull ends.
    const BilanSync suite = c.synchroniser();
    EXPECT_EQ(c.api.curseurs.last(), QStringLiteral("c59"));
    // The page left over from the first run answers this request and brings p4.
    EXPECT_EQ(suite.recues(), 1);
    EXPECT_TRUE(articlePresent(c, QStringLiteral("p4")));
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("c60"));
}

// A page without a next cursor keeps the stored one (never the word "null") and ends the pull.
TEST(MoteurSync, MissingNextCursorKeepsTheStoredCursor)
{
    // Two ways to have no next cursor: the key is absent, or it is there with a null value.
    for (const Json &page : { Json{ { "changements", { article("p1") } }, { "fini", false } },
             Json{ { "changements", { article("p1") } }, { "curseur_suivant", nullptr }, { "fini", false } } }) {
        ContexteSync c;
        c.ecrireMeta(QStringLiteral("curseur"), QStringLiteral("9"));
        c.api.ajouterPage(page);
        const BilanSync bilan = c.synchroniser();
        EXPECT_TRUE(bilan.complete());
        // One request only, although fini is false: with no new cursor, another request would ask
        // for the same page again.
        EXPECT_EQ(c.api.curseurs.size(), 1);
        EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("9"));
        // The missing cursor does not cost the page its changes, which are still written.
        EXPECT_TRUE(articlePresent(c, QStringLiteral("p1")));
    }
}

TEST(MoteurSync, ServerErrorOnSecondPageKeepsTheFirstWithItsCursor)
{
    ContexteSync c;
    c.api.ajouterPage(Json::array({ article("p1") }), "5", false);
    // Answers the second request, made because the first page says it is not the last.
    c.api.echouerPull(std::make_exception_ptr(ErreurServeur(QStringLiteral("Erreur du serveur (500)."), 500, {})));
    const BilanSync bilan = c.synchroniser();
    EXPECT_TRUE(bilan.erreurEst<ErreurServeur>());
    EXPECT_EQ(bilan.messageErreur(), QStringLiteral("Erreur du serveur (500)."));
    EXPECT_EQ(bilan.recues(), 1);
    // The first page was stored together with its cursor, so the next run resumes at 5 without
    // pulling p1 again.
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("5"));
    EXPECT_TRUE(articlePresent(c, QStringLiteral("p1")));
    // The time of the last sync is written only when a run gets to its end, and the profile is not
    // asked for either.
    EXPECT_EQ(c.meta(QStringLiteral("derniere_synchro")), std::nullopt);
    EXPECT_EQ(c.api.appelsMoi, 0);
    EXPECT_TRUE(c.session.estOuverte());
}

TEST(MoteurSync, PageOfWrongShapeEndsTheRunWithTheCursorUnchanged)
{
    // In order: changes that are no array, a change that is no object, no changes at all, and a
    // page that is no object.
    for (const Json &page : { Json{ { "changements", "rien" }, { "curseur_suivant", "8" } },
             Json{ { "changements", { article("p1"), 5 } }, { "curseur_suivant", "8" } },
             Json{ { "curseur_suivant", "8" } },
             Json::array() }) {
        ContexteSync c;
        c.api.ajouterPage(page);
        const BilanSync bilan = c.synchroniser();
        EXPECT_FALSE(bilan.complete()) << page.dump();
        EXPECT_EQ(c.meta(QStringLiteral("curseur")), std::nullopt);
        // Matters most for the second shape, where a good article comes before the bad element:
        // the page is rejected as a whole, so p1 is not kept.
        EXPECT_FALSE(articlePresent(c, QStringLiteral("p1")));
    }
}

TEST(MoteurSync, FailingChangeIsLoggedAndSkippedAlone)
{
    ContexteSync c;
    // Has the fields a sale needs except numero. The page is well formed, so the failure concerns
    // this change alone and not the page.
    Json venteSansNumero = { { "entite", "vente" },
        { "entite_id", "v9" },
        { "action", "upsert" },
        { "donnees",
            { { "agence_id", "a1" },
                { "devise", "CDF" },
                { "total", 10 },
                { "paye", 10 },
                { "rendu", 0 },
                { "reste_du", 0 },
                { "vendu_le", "2025-03-01T09:00:00Z" } } } };
    c.api.ajouterPage(Json::array({ article("p1"), venteSansNumero, article("p2") }), "3", true);
    // Collects lines only from its construction on, so it has to exist before the run.
    JournalCapture journal;
    const BilanSync bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete());
    // Counts the changes received, the skipped one included.
    EXPECT_EQ(bilan.recues(), 3);
    EXPECT_TRUE(articlePresent(c, QStringLiteral("p1")));
    EXPECT_TRUE(articlePresent(c, QStringLiteral("p2")));
    EXPECT_FALSE(c.vente(QStringLiteral("v9")));
    // The cursor moves past the skipped sale, so a later run does not stumble over it again.
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), QStringLiteral("3"));
    EXPECT_TRUE(
        journal.lignes().contains(QStringLiteral("Synchro : changement vente v9 ignoré (valeur « numero » manquante)")))
        << journal.lignes().join(u'\n').toStdString();
}

TEST(MoteurSync, UnreadablePendingOperationRollsThePageBack)
{
    ContexteSync c;
    // The payment has no rate, so its effect on the debt of d1 cannot be worked out.
    c.operation(QStringLiteral("reglement_client.creer"),
        { { "client_id", "d1" }, { "montant", 5 }, { "devise", "CDF" } },
        QStringLiteral("o1"));
    // Leaving the operation unanswered is what brings the failure: had it been accepted, it would
    // no longer be among the effects read before the page is written.
    c.api.verdict = [](const OperationAEnvoyer &) {
        return std::nullopt;
    }; // stays pending
    c.api.ajouterPage(Json::array({ article("p1") }), "4", true);
    const BilanSync bilan = c.synchroniser();
    EXPECT_FALSE(bilan.complete());
    EXPECT_EQ(bilan.recues(), 0);
    // The cursor is written with the page or not at all. With neither kept, the next run asks for
    // the same page again.
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), std::nullopt);
    EXPECT_FALSE(articlePresent(c, QStringLiteral("p1")));
}

// The next page is asked for while one is written. When that one cannot be written, the run ends as it would have
// without the next page asked for: with the same error, nothing of either page kept, the cursor not moved.
TEST(MoteurSync, PageThatCannotBeWrittenEndsTheRunWhateverThePageAskedMeanwhile)
{
    // Builds a run whose first page cannot be written. With a follow-up the first page says that
    // more is coming, so the engine has a reason to ask for the next; without one it is the last
    // page.
    const auto lancer = [](const std::function<void(FauxApiSync &)> &suite) {
        // Held by pointer because a ContexteSync can be neither copied nor moved: its unique_ptr
        // members rule out the copy and its declared destructor the implicit move.
        auto c = std::make_unique<ContexteSync>();
        c->operation(QStringLiteral("reglement_client.creer"),
            { { "client_id", "d1" }, { "montant", 5 }, { "devise", "CDF" } },
            QStringLiteral("o1"));
        c->api.verdict = [](const OperationAEnvoyer &) {
            return std::nullopt;
        }; // stays pending, and its effect cannot be read
        c->api.ajouterPage(Json::array({ article("p1") }), "4", !suite);
        if (suite)
            suite(c->api);
        return c;
    };
    auto seule = lancer(nullptr);
    // The reference run, with no second page; its error message is what the runs below must
    // reproduce.
    const BilanSync attendu = seule->synchroniser();
    ASSERT_FALSE(attendu.complete());

    // The page asked for meanwhile either arrives in good order or fails with an error of its own.
    // Neither outcome may show in the result.
    const std::function<void(FauxApiSync &)> suites[] = {
        [](FauxApiSync &api) { api.ajouterPage(Json::array({ article("p2") }), "5", true); },
        [](FauxApiSync &api) {
            api.echouerPull(
                std::make_exception_ptr(ErreurServeur(QStringLiteral("Erreur du serveur (500)."), 500, {})));
        },
    };
    for (const auto &suite : suites) {
        auto c = lancer(suite);
        const BilanSync bilan = c->synchroniser();
        EXPECT_FALSE(bilan.complete());
        // In the second case the server error from the later request must not take the place of
        // the write error that came first.
        EXPECT_FALSE(bilan.erreurEst<ErreurServeur>());
        EXPECT_EQ(bilan.messageErreur(), attendu.messageErreur());
        EXPECT_EQ(bilan.recues(), 0);
        EXPECT_EQ(c->meta(QStringLiteral("curseur")), std::nullopt);
        EXPECT_FALSE(articlePresent(*c, QStringLiteral("p1")));
        EXPECT_FALSE(articlePresent(*c, QStringLiteral("p2")));
        EXPECT_EQ(c->api.appelsMoi, 0);
    }
}

// Effects are read again for every page: an operation accepted by this run's push no longer counts.
TEST(MoteurSync, PendingEffectsFollowThePushVerdict)
{
    // Both cases queue a purchase of -3 and pull a balance of 40. Accepted by the push, it is
    // taken to be in the 40 already; unanswered, it still counts and gives 40 + (-3) = 37.
    struct Cas {
        bool acceptee;
        const char *stockAttendu;
    };
    for (const Cas cas : { Cas{ true, "40" }, Cas{ false, "37" } }) {
        ContexteSync c;
        c.operation(QStringLiteral("achat.creer"),
            { { "agence_id", "a1" },
                { "lignes",
                    { { { "article_id", "p1" }, { "conditionnement_id", nullptr }, { "quantite", "-3" } } } } });
        if (!cas.acceptee)
            c.api.verdict = [](const OperationAEnvoyer &) {
                return std::nullopt;
            };
        // The change has no action and is still stored as an update.
        c.api.ajouterPage(
            Json::array({ { { "entite", "stock_solde" },
                { "entite_id", "x" },
                { "donnees", { { "agence_id", "a1" }, { "article_id", "p1" }, { "quantite", "40" } } } } }),
            "1",
            true);
        ASSERT_TRUE(c.synchroniser().complete());
        EXPECT_EQ(c.stock(QStringLiteral("a1"), QStringLiteral("p1")), QString::fromUtf8(cas.stockAttendu));
    }
}

TEST(MoteurSync, ProfileRefreshStoresRightsAgenciesRateCompanyAndDomain)
{
    ContexteSync c;
    // The domain is read through static functions and is not part of the context, so it is noted
    // here and put back after the first run.
    const QString domaineAvant = Config::domaineServeur();
    ServiceDomaine domaine(c.coffre, QStringList());
    // A second engine over the same database, server and session, because the one in the context
    // was built without a domain service.
    MoteurSync moteur(&domaine, *c.base, c.api, c.session, c.horloge);
    c.api.ajouterMoi({ { "droits", { "vendre", "annuler_vente" } },
        { "agences", { { { "id", "a1" }, { "nom", "Centre" }, { "ville", "Goma" } } } },
        { "taux",
            { { "devise_base", "USD" },
                { "devise_cotee", "CDF" },
                { "taux", 2850 },
                { "saisi_le", "2025-03-01T08:00:00Z" } } },
        { "entreprise", { { "nom", "Boutique" }, { "statut", "active" } } },
        { "serveur", { { "domaine", "autre-serveur.example" } } } });
    ASSERT_TRUE(attendre(moteur.synchroniser()).complete());
    EXPECT_EQ(c.meta(QStringLiteral("droits")), QStringLiteral(R"(["vendre","annuler_vente"])"));
    EXPECT_EQ(c.meta(QStringLiteral("agences")), QStringLiteral(R"([{"id":"a1","nom":"Centre","ville":"Goma"}])"));
    // The rate arrives as the number 2850 and is stored as text, in the same form as the rates
    // carried by the payloads.
    EXPECT_EQ(c.meta(QStringLiteral("taux")),
        QStringLiteral(
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2850","saisi_le":"2025-03-01T08:00:00Z"})"));
    EXPECT_EQ(c.session.entreprise().value("nom", ""), "Boutique");
    EXPECT_EQ(c.session.entreprise().value("devise_principale", ""), "CDF"); // merged, not replaced
    EXPECT_EQ(Config::domaineServeur(), QStringLiteral("autre-serveur.example"));
    // Putting the domain back before the second run also lets the last check show that a profile
    // without a server entry does not touch it.
    attendre(domaine.appliquer(domaineAvant.toStdString()));

    // A second answer without rights, rate or server keeps the stored rate and the domain.
    c.api.ajouterMoi({ { "taux", nullptr } });
    ASSERT_TRUE(attendre(moteur.synchroniser()).complete());
    // Rights and agencies are replaced even when the answer leaves them out, so old ones do not
    // linger. A null rate, in contrast, leaves the stored one in place.
    EXPECT_EQ(c.meta(QStringLiteral("droits")), QStringLiteral("[]"));
    EXPECT_EQ(c.meta(QStringLiteral("agences")), QStringLiteral("[]"));
    EXPECT_TRUE(c.meta(QStringLiteral("taux"))->contains(QStringLiteral("2850")));
    EXPECT_EQ(Config::domaineServeur(), domaineAvant);
}

TEST(MoteurSync, LostConnectionDuringProfileKeepsSessionAndLastSyncTime)
{
    ContexteSync c;
    // An earlier time is stored first, so that the last check can tell "left alone" from "never
    // written".
    c.ecrireMeta(QStringLiteral("derniere_synchro"), QStringLiteral("2025-02-28T18:00:00.000"));
    c.operation(QStringLiteral("client.creer"), { { "id", "d1" } });
    c.api.ajouterPage(Json::array({ article("p1") }), "2", true);
    c.api.echouerMoi(std::make_exception_ptr(ErreurReseau()));
    const BilanSync bilan = c.synchroniser();
    EXPECT_TRUE(bilan.erreurEst<ErreurReseau>());
    // The counts of the push and the pull survive the failure of the profile, and so does the work
    // they stand for.
    EXPECT_EQ(bilan.envoyees(), 1);
    EXPECT_EQ(bilan.recues(), 1);
    EXPECT_TRUE(c.session.estOuverte());
    EXPECT_EQ(c.meta(QStringLiteral("derniere_synchro")), QStringLiteral("2025-02-28T18:00:00.000"));
}

// Three errors close the session; the database and the pending operations stay.
TEST(MoteurSync, SessionClosingErrors)
{
    struct Cas {
        const char *nom;
        std::function<std::exception_ptr()> erreur;
        bool ferme;
    };
    // What closes the session is the type of the error, not its HTTP status: a plain ErreurServeur
    // with status 403 leaves it open.
    const Cas cas[] = {
        { "revoque", [] { return std::make_exception_ptr(AppareilRevoque()); }, true },
        { "suspendue", [] { return std::make_exception_ptr(EntrepriseSuspendue()); }, true },
        { "non membre", [] { return std::make_exception_ptr(NonMembre()); }, true },
        { "reseau", [] { return std::make_exception_ptr(ErreurReseau()); }, false },
        { "serveur 403",
            [] { return std::make_exception_ptr(ErreurServeur(QStringLiteral("Interdit"), 403, {})); },
            false },
    };
    for (const auto &k : cas) {
        ContexteSync c;
        c.operation(QStringLiteral("client.creer"), { { "id", "d1" } }, QStringLiteral("o1"));
        c.operation(QStringLiteral("client.creer"), { { "id", "d2" } }, QStringLiteral("o2"));
        // One operation is accepted and the other left unanswered, so the queue holds a sent and a
        // pending row when the pull fails.
        c.api.verdict = [](const OperationAEnvoyer &op) -> std::optional<ResultatOperation> {
            if (op.id == u"o2")
                return std::nullopt;
            return ResultatOperation{ op.id, QStringLiteral("ok"), std::nullopt };
        };
        c.api.echouerPull(k.erreur());
        const BilanSync bilan = c.synchroniser();
        EXPECT_FALSE(bilan.complete()) << k.nom;
        EXPECT_EQ(bilan.envoyees(), 1) << k.nom;
        // Closing shows in two places, the session's state and the token in the vault, and they
        // must agree.
        EXPECT_EQ(c.session.estOuverte(), !k.ferme) << k.nom;
        EXPECT_EQ(c.coffre.valeurs().contains(QStringLiteral("jeton")), !k.ferme) << k.nom;
        EXPECT_EQ(c.operationParId(QStringLiteral("o2")).statut, QStringLiteral("en_attente")) << k.nom;
        EXPECT_EQ(c.operationParId(QStringLiteral("o1")).statut, QStringLiteral("envoyee")) << k.nom;
    }
}

TEST(MoteurSync, OneRunAtATime)
{
    ContexteSync c;
    c.api.ajouterPage(Json::array({ article("p1") }), "1", true);
    // Keeps the first run waiting in its pull, so that the second call surely comes while it is
    // under way.
    auto retenue = c.api.retenirPull();
    auto premiere = c.moteur->synchroniser();
    ASSERT_TRUE(ContexteSync::attendreQue([&] { return c.api.curseurs.size() == 1; }));
    EXPECT_TRUE(c.moteur->enCours());
    // This call starts no run of its own: it waits for the current one and receives the same
    // result.
    auto seconde = c.moteur->synchroniser();
    retenue->liberer();
    const BilanSync a = attendre(std::move(premiere));
    const BilanSync b = attendre(std::move(seconde));
    // One pull and one profile request for two calls, yet both results report the single change
    // received.
    EXPECT_EQ(c.api.curseurs.size(), 1);
    EXPECT_EQ(c.api.appelsMoi, 1);
    EXPECT_EQ(a.recues(), 1);
    EXPECT_EQ(b.recues(), 1);
    EXPECT_FALSE(c.moteur->enCours());

    // A call after the run finished starts a new one.
    const BilanSync troisieme = c.synchroniser();
    // The only scripted page is used up, so the fake gives its empty default page; the second
    // recorded cursor shows that a new run did take place.
    EXPECT_EQ(troisieme.recues(), 0);
    EXPECT_EQ(c.api.curseurs.size(), 2);
}
}
