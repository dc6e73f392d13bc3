/*
 * Drives ClientApi over real HTTP against a local server and checks both ends: what the server
 * received and what the caller got back or caught. The fixture points Config at the server's
 * loopback origin, which takes the place of the company's host, then loads a session kept in an
 * in-memory store. A test usually logs in with connecter(), scripts an answer, runs the call
 * through attendre() and reads the request with seule(). Since seule() expects exactly one
 * request, tests that make several calls clear the list in between. JSON is kept in key order, so
 * bodies can be compared as text.
 */
#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "ServeurLocal.h"
#include "config.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/api/TransportQt.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"

using Json = nlohmann::ordered_json;
using D = ServeurLocal::Demo;
using Reponse = ServeurLocal::Reponse;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace
{

// The client against the local server over real HTTP, through the loopback development origin.
class ClientApiHttp : public ::testing::Test
{
protected:
    // The order of these members matters: the session is built on the store and the client on the
    // session, and they are destroyed in the reverse order, the server last.
    ServeurLocal serveur;
    CoffreMemoire coffre;
    Session session{ coffre };
    // The second delay is the limit on a silent answer; at 10 s it stays out of the way, and the
    // stall test builds its own client with a short one.
    ClientApi api{ session, std::make_unique<TransportQt>(DelaisHttp{ 5s, 10s }) };

    void SetUp() override
    {
        // The server's address is known only once it runs, so the origin is set here. A failed
        // ASSERT in SetUp() keeps the test body from running against some other address.
        ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(serveur.origine())));
        attendre(session.charger());
    }

    void TearDown() override
    {
        // The origin belongs to Config, not to the fixture, and would otherwise still name this
        // server after it is gone.
        Config::retirerOrigineLocale();
    }

    // Opens the session with the demo owner's account, then forgets the login request, so that
    // later counts and seule() see only the calls made by the test itself.
    void connecter()
    {
        attendre(api.connexion(
            u"demo"_s, QString::fromUtf8(D::proprietaireIdentifiant), QString::fromUtf8(D::proprietaireMotDePasse)));
        serveur.effacerRequetes();
    }

    // Returns the one request received since the last clearing. It reads without removing, so a
    // test may call it several times. The check is an EXPECT because a fatal one cannot be used in
    // a function that returns a value; on an empty list a blank request is returned, as front()
    // would be undefined.
    ServeurLocal::RequeteRecue seule()
    {
        const auto requetes = serveur.requetes();
        EXPECT_EQ(requetes.size(), 1u);
        return requetes.empty() ? ServeurLocal::RequeteRecue{} : requetes.front();
    }

    // Flattens the parts of a form to name and value pairs in the order received. A file part
    // gives "@" and its file name instead of its bytes, for example { "photo", "@photo.jpg" }, so
    // one comparison covers names, order and file names; the bytes need a check of their own.
    static std::vector<std::pair<std::string, std::string>> champs(const ServeurLocal::RequeteRecue &requete)
    {
        std::vector<std::pair<std::string, std::string>> resultat;
        for (const auto &partie : requete.parties)
            resultat.emplace_back(partie.nom, partie.nomFichier.empty() ? partie.contenu : "@" + partie.nomFichier);
        return resultat;
    }
};

using Paires = std::vector<std::pair<std::string, std::string>>;

// ---- Failure mapping: one row per kind of answer.

enum class Genre { serveur, identifiants, suspendue, nonMembre, revoque, reseau };

// The status and the fields are compared only for Genre::serveur, so rows of the other kinds leave
// them at their defaults. The name becomes the test's suffix and has to be unique, made of
// letters, digits and underscores.
struct CasErreur {
    const char *nom;
    Reponse reponse;
    Genre genre;
    std::string message;
    std::optional<int> statut = std::nullopt;
    Paires champs = {};
};

// Taking the fixture as a base gives each row its own server, store and session, so a row that
// closes or changes the session cannot affect the next.
class CorrespondanceErreurs : public ClientApiHttp, public ::testing::WithParamInterface<CasErreur>
{
};

TEST_P(CorrespondanceErreurs, MapsTheAnswerToItsErrorClass)
{
    connecter();
    const CasErreur &cas = GetParam();
    // The log-in has to come first: without a company code, moi() throws before any request and
    // the scripted answer would not be used.
    serveur.scripter("GET", "moi", cas.reponse);
    try {
        // The catch takes the base class, so the message is checked for every kind before the
        // exact class is looked at. An exception outside that family is not caught here and fails
        // the test.
        attendre(api.moi());
        FAIL() << "the call should fail";
    } catch (const ErreurApi &erreur) {
        EXPECT_EQ(erreur.message().toStdString(), cas.message);
        switch (cas.genre) {
        case Genre::serveur: {
            const auto *serveurErreur = dynamic_cast<const ErreurServeur *>(&erreur);
            // Fatal, because the lines below read through the pointer.
            ASSERT_NE(serveurErreur, nullptr) << typeid(erreur).name();
            EXPECT_EQ(serveurErreur->statut(), cas.statut);
            Paires obtenus;
            // Copied to a vector so that the order of the fields counts too: they have to come out
            // as the answer listed them.
            for (const auto &[cle, texte] : serveurErreur->champs())
                obtenus.emplace_back(cle.toStdString(), texte.toStdString());
            EXPECT_EQ(obtenus, cas.champs);
            break;
        }
        case Genre::identifiants:
            EXPECT_NE(dynamic_cast<const ErreurIdentifiants *>(&erreur), nullptr) << typeid(erreur).name();
            break;
        case Genre::suspendue:
            EXPECT_NE(dynamic_cast<const EntrepriseSuspendue *>(&erreur), nullptr) << typeid(erreur).name();
            break;
        case Genre::nonMembre:
            EXPECT_NE(dynamic_cast<const NonMembre *>(&erreur), nullptr) << typeid(erreur).name();
            break;
        case Genre::revoque:
            EXPECT_NE(dynamic_cast<const AppareilRevoque *>(&erreur), nullptr) << typeid(erreur).name();
            break;
        case Genre::reseau:
            EXPECT_NE(dynamic_cast<const ErreurReseau *>(&erreur), nullptr) << typeid(erreur).name();
            break;
        }
    }
    // Nothing is retried and no redirect is followed.
    EXPECT_EQ(serveur.requetes().size(), 1u);
}

// Parses to the ordered type, so keys keep the order written in the test and a later dump() gives
// the same order. Text that is not JSON throws.
Json j(const char *texte)
{
    return Json::parse(texte);
}

// The rows show that a code counts only with its own status: "appareil_revoque" means a revoked
// device under 401 but a plain server error under 403, and its case matters. A 422 is a
// credentials error as soon as "errors" has the key "identifiant", even with an empty list. For
// the other fields only the first entry of a non-empty list is kept, as text: "zone": [3] gives
// "3", while "prix": [], "note": "texte" and the object under "age" give nothing. A message that
// is not text falls back to a default one.
INSTANTIATE_TEST_SUITE_P(Reponses,
    CorrespondanceErreurs,
    ::testing::Values(CasErreur{ "revoqueAvecMessage",
                          Reponse::erreur(401, j(R"({"code": "appareil_revoque", "message": "Autre texte"})")),
                          Genre::revoque,
                          "Cet appareil a été révoqué. Reconnectez-vous." },
        CasErreur{ "401AutreCode",
            Reponse::erreur(401, j(R"({"code": "jeton_expire", "message": "Session expirée."})")),
            Genre::serveur,
            "Session expirée.",
            401 },
        CasErreur{ "401CodeEnMajuscules",
            Reponse::erreur(401, j(R"({"code": "APPAREIL_REVOQUE"})")),
            Genre::serveur,
            "Erreur du serveur (401).",
            401 },
        CasErreur{ "revoqueSous403",
            Reponse::erreur(403, j(R"({"code": "appareil_revoque"})")),
            Genre::serveur,
            "Erreur du serveur (403).",
            403 },
        CasErreur{ "suspendueSansMessage",
            Reponse::erreur(403, j(R"({"code": "entreprise_suspendue"})")),
            Genre::suspendue,
            "Ce compte entreprise est suspendu." },
        CasErreur{ "suspendueAvecMessage",
            Reponse::erreur(403, j(R"({"code": "entreprise_suspendue", "message": "Abonnement échu."})")),
            Genre::suspendue,
            "Abonnement échu." },
        CasErreur{ "suspendueMessageNonTexte",
            Reponse::erreur(403, j(R"({"code": "entreprise_suspendue", "message": 12})")),
            Genre::suspendue,
            "Ce compte entreprise est suspendu." },
        CasErreur{ "nonMembre",
            Reponse::erreur(403, j(R"({"code": "non_membre", "message": "Ignoré"})")),
            Genre::nonMembre,
            "Vous n'êtes pas membre de cette entreprise." },
        CasErreur{ "403AutreCode",
            Reponse::erreur(403, j(R"({"message": "Action non autorisée."})")),
            Genre::serveur,
            "Action non autorisée.",
            403 },
        CasErreur{ "identifiants",
            Reponse::erreur(422, j(R"({"message": "Identifiants incorrects.",
                                             "errors": {"identifiant": ["Inconnu."], "nom": ["x"]}})")),
            Genre::identifiants,
            "Identifiants incorrects." },
        CasErreur{ "identifiantsSansMessage",
            Reponse::erreur(422, j(R"({"errors": {"identifiant": []}})")),
            Genre::identifiants,
            "Erreur du serveur (422)." },
        CasErreur{ "champsDansLOrdreDeLaReponse",
            Reponse::erreur(422, j(R"({"errors": {"nom": ["Trop court.", "Déjà pris."], "prix": [],
                                             "note": "texte", "zone": [3], "age": {"a": 1}, "code": ["Requis."]}})")),
            Genre::serveur,
            "Erreur du serveur (422).",
            422,
            { { "nom", "Trop court." }, { "zone", "3" }, { "code", "Requis." } } },
        CasErreur{ "422ErreursNonObjet",
            Reponse::erreur(422, j(R"({"message": "Invalide.", "errors": ["identifiant"]})")),
            Genre::serveur,
            "Invalide.",
            422 },
        CasErreur{ "html500",
            Reponse::html(500, "<html><body>Erreur</body></html>"),
            Genre::serveur,
            "Erreur du serveur (500).",
            500 },
        CasErreur{ "tableauJson404",
            Reponse::erreur(404, j(R"(["message"])")),
            Genre::serveur,
            "Erreur du serveur (404).",
            404 },
        CasErreur{ "messageNonTexte",
            Reponse::erreur(400, j(R"({"message": {"fr": "x"}})")),
            Genre::serveur,
            "Erreur du serveur (400).",
            400 },
        CasErreur{ "corpsVide503", Reponse::html(503, ""), Genre::serveur, "Erreur du serveur (503).", 503 },
        CasErreur{ "redirectionAilleurs",
            Reponse::redirection(302, "http://autre.example/api/v1/moi"),
            Genre::serveur,
            "Erreur du serveur (302).",
            302 },
        CasErreur{ "redirectionPermanenteSurLeMemeHote",
            Reponse::redirection(308, "/api/v1/entreprise"),
            Genre::serveur,
            "Erreur du serveur (308).",
            308 }),
    [](const auto &info) { return std::string(info.param.nom); });

// Qt's HTTP stack itself sends a request once more when a reused keep-alive connection closes before any byte of
// answer (it takes the connection for stale); a server that drops it again ends in a network error.
TEST_F(ClientApiHttp, ADroppedConnectionIsANetworkError)
{
    connecter();
    // More drops are lined up than the two requests allowed below, so a resend meets another drop
    // and not the server's ordinary answer, which would make the call succeed.
    for (int i = 0; i < 8; ++i)
        serveur.scripter("GET", "moi", Reponse::coupure());
    try {
        attendre(api.moi());
        FAIL() << "the call should fail";
    } catch (const ErreurReseau &erreur) {
        EXPECT_EQ(erreur.message(), u"Pas de connexion au serveur."_s);
    }
    EXPECT_LE(serveur.requetes().size(), 2u);
}

TEST_F(ClientApiHttp, NoServerIsANetworkError)
{
    // A port that was free a moment ago: nothing listens there.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const quint16 port = libre.serverPort();
    // The port number is read before closing, since the closed server no longer reports it.
    libre.close();
    // Replaces the origin set by SetUp(). The client already exists, so this also relies on it
    // reading the origin at each call and not once when built.
    ASSERT_TRUE(Config::definirOrigineLocale(u"http://127.0.0.1:"_s + QString::number(port)));
    // The domain argument is not contacted: while a development origin is set, the request goes
    // there.
    EXPECT_THROW(attendre(api.configuration(u"zendaro.example"_s)), ErreurReseau);
}

TEST_F(ClientApiHttp, AStalledAnswerHitsTheInactivityLimitNotATotalDeadline)
{
    // Both clients share the session, so logging in through the fixture's client also signs this
    // one in, and the log-in itself is not held to the 400 ms limit.
    ClientApi impatient(session, std::make_unique<TransportQt>(DelaisHttp{ 5s, 400ms }));
    connecter();

    // Holds back the answer to the next GET of moi until liberer(), so the client is connected and
    // waiting but receives nothing.
    const auto retenue = serveur.retenir("GET", "moi");
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_THROW(attendre(impatient.moi()), ErreurReseau);
    // Slightly under the 400 ms limit, to allow for the coarseness of timers.
    EXPECT_GE(chrono.elapsed(), 350);
    // Below the other delay of 5 s, so a failure in time can only come from the short inactivity
    // limit.
    EXPECT_LT(chrono.elapsed(), 4000);
    // The request did reach the server, so the error is about the silent answer and not about a
    // failed connection.
    EXPECT_TRUE(retenue->arrivee());
    // Ends the hold so that the server is free to serve the next request.
    retenue->liberer();

    // An answer that arrives within the limit is taken, however long the call took overall.
    serveur.scripter("GET", "moi", Reponse::erreur(200, j(R"({"droits": []})")));
    // The same client works again after its timeout; a limit that ran on from the first call would
    // already have expired.
    EXPECT_EQ(attendre(impatient.moi()), j(R"({"droits": []})"));
}

// ---- Headers.

TEST_F(ClientApiHttp, RequestsOutOfSessionCarryNoCredentials)
{
    // No log-in here: the code is passed as an argument, so this call works without a session.
    attendre(api.apparence(u"demo"_s));
    const auto requete = seule();
    EXPECT_EQ(requete.entete("Accept"), "application/json");
    EXPECT_EQ(requete.entete("X-Entreprise"), "demo"); // the method's own header
    EXPECT_FALSE(requete.entete("Authorization"));
    EXPECT_FALSE(requete.entete("X-Appareil"));
    // No language in the user map: no preference (Qt would otherwise send the system's languages).
    EXPECT_EQ(requete.entete("Accept-Language"), "*");
}

TEST_F(ClientApiHttp, RequestsInSessionCarryTokenCompanyDeviceAndLanguage)
{
    connecter();
    // The language is read from the session's user map, so a change there has to show on the next
    // request without a new client.
    attendre(session.mettreAJourUtilisateur(Json{ { "langue", "sw" } }));
    attendre(api.moi());
    // The session's company replaces a code the method set itself.
    attendre(api.apparence(u"autre"_s));

    // Both requests have to carry identical headers. The second was made with the code "autre",
    // yet X-Entreprise must read "demo".
    for (const auto &requete : serveur.requetes()) {
        EXPECT_EQ(requete.entete("Authorization"), std::string("Bearer ") + D::proprietaireJeton) << requete.chemin;
        EXPECT_EQ(requete.entete("X-Entreprise"), "demo") << requete.chemin;
        EXPECT_EQ(requete.entete("X-Appareil"), session.appareilUid().toStdString()) << requete.chemin;
        EXPECT_EQ(requete.entete("Accept-Language"), "sw") << requete.chemin;
        EXPECT_EQ(requete.entete("Accept"), "application/json") << requete.chemin;
    }
    // Without this count, the loop above would also pass on an empty list.
    EXPECT_EQ(serveur.requetes().size(), 2u);

    // After a log-out the next request leaves without them, with the same client.
    attendre(session.fermer());
    serveur.effacerRequetes();
    attendre(api.apparence(u"demo"_s));
    EXPECT_FALSE(seule().entete("Authorization"));
}

TEST_F(ClientApiHttp, ALanguageWithALineBreakIsNotSent)
{
    connecter();
    // Sent as it is, the text after the line break would become a header of its own.
    attendre(session.mettreAJourUtilisateur(Json{ { "langue", "fr\r\nX-Injecte: 1" } }));
    attendre(api.moi());
    const auto requete = seule();
    EXPECT_FALSE(requete.entete("X-Injecte"));
    // The whole value is dropped and not cut at the break, which would have left "fr" here.
    EXPECT_EQ(requete.entete("Accept-Language"), "*");
}

// ---- Login.

TEST_F(ClientApiHttp, LoginSendsItsBodyAndOpensTheSession)
{
    const Json reponse = attendre(api.connexion(u"demo"_s, u"patron@demo.example"_s, u"patron123"_s));
    // The log-in is made directly and not through connecter(), which would have cleared the
    // request examined here.
    const auto requete = seule();
    EXPECT_EQ(requete.methode, "POST");
    EXPECT_EQ(requete.chemin, "/api/v1/auth/connexion");
    EXPECT_EQ(requete.entete("Content-Type"), "application/json");
    // Compared as text, so the order of the keys counts and no field may be added. The device id
    // is the session's own and exists before the session is opened.
    EXPECT_EQ(requete.corps,
        R"({"code_entreprise":"demo","identifiant":"patron@demo.example","mot_de_passe":"patron123",)"
        R"("appareil":{"id":")"
            + session.appareilUid().toStdString() + R"(","nom":"Android"}})");
    EXPECT_TRUE(session.estOuverte());
    EXPECT_EQ(session.code(), u"demo"_s);
    EXPECT_EQ(session.jeton(), QString::fromUtf8(D::proprietaireJeton));
    // The token has to be in the store as well as in memory, since a later charger() can only read
    // what was stored.
    EXPECT_EQ(coffre.valeurs().value(u"jeton"_s), QString::fromUtf8(D::proprietaireJeton));
    EXPECT_EQ(reponse.value("token", ""), D::proprietaireJeton);
}

TEST_F(ClientApiHttp, ARefusedLoginLeavesTheSessionUntouchedAndHidesThePassword)
{
    // SetUp() has already used the store; emptied here, the journal can only hold what the refused
    // log-in does.
    coffre.viderJournal();
    try {
        attendre(api.connexion(u"demo"_s, u"patron@demo.example"_s, u"mauvais-secret"_s));
        FAIL() << "the login should fail";
    } catch (const ErreurIdentifiants &erreur) {
        // The message may end up on a screen or in a log, so it must not repeat what was typed.
        EXPECT_EQ(erreur.message().indexOf(u"mauvais-secret"_s), -1);
    }
    EXPECT_FALSE(session.estOuverte());
    // Stronger than checking the values: even an entry written and then taken back would show in
    // the journal.
    EXPECT_TRUE(coffre.journal().isEmpty());
}

struct CasCode {
    const char *code;
};

class CodeRefuse : public ClientApiHttp, public ::testing::WithParamInterface<const char *>
{
};

// The code becomes part of a host name: anything but one lower-case label is refused before any request.
TEST_P(CodeRefuse, BeforeAnyRequest)
{
    const QString code = QString::fromUtf8(GetParam());
    // The call and the wait stand in the same macro, so it does not matter whether the code is
    // refused when the task is created or when it runs.
    EXPECT_THROW(attendre(api.connexion(code, u"patron@demo.example"_s, u"patron123"_s)), std::invalid_argument);
    EXPECT_THROW(attendre(api.apparence(code)), std::invalid_argument);
    // Refusing after sending would be too late: the request would already have gone to a host
    // chosen by the text of the code.
    EXPECT_TRUE(serveur.requetes().empty());
    EXPECT_FALSE(session.estOuverte());
}

// The first three rows would change the host if pasted in front of the domain: with
// "evil.example#" the real domain becomes a fragment, and with "a@b" the "a" becomes a user name.
INSTANTIATE_TEST_SUITE_P(Codes,
    CodeRefuse,
    ::testing::Values(
        "x.evil.example/?", "evil.example#", "a@b", "Demo", "demo ", "-demo", "demo-", "", "demo\n", "dé"));

TEST_F(ClientApiHttp, SessionCallsWithoutACompanyCodeSendNothing)
{
    // A logic_error and not a network error: calling these before a log-in is a mistake of the
    // caller, which trying again does not cure.
    EXPECT_THROW(attendre(api.moi()), std::logic_error);
    EXPECT_THROW(attendre(api.pull(u"0"_s)), std::logic_error);
    EXPECT_TRUE(serveur.requetes().empty());
}

// ---- Synchronisation.

TEST_F(ClientApiHttp, PushSendsOperationsInOrderAndReadsTheVerdicts)
{
    connecter();
    const QString idClient1 = u"e0000000-0000-4000-8000-000000000001"_s;
    const QString idClient2 = u"e0000000-0000-4000-8000-000000000002"_s;
    // The verdict is tied to the operation's id and not to its place, so the test also shows that
    // each result comes back with the right operation.
    serveur.definirVerdict(idClient2.toStdString(), ServeurLocal::Verdict::refuse(j(R"({"code": "doublon"})")));
    const QList<OperationAEnvoyer> operations{
        { idClient1,
            u"client.creer"_s,
            j(R"({"id": "d1000000-0000-4000-8000-000000000001", "nom": "Zawadi", "telephone": null})"),
            QDateTime(QDate(2025, 3, 1), QTime(9, 5, 7)) },
        { idClient2,
            u"client.creer"_s,
            j(R"({"id": "d1000000-0000-4000-8000-000000000002", "nom": "Neema", "telephone": null})"),
            QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)) },
    };

    // One refused operation does not make the call throw: it is reported in its own result beside
    // the accepted one.
    const QList<ResultatOperation> resultats = attendre(api.push(operations));

    const Json corps = seule().json();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(corps["operations"].size(), 2u);
    // Checks the text sent: the null telephone stays in the payload, single digits are padded and
    // the time carries milliseconds but no zone.
    EXPECT_EQ(corps["operations"][0].dump(),
        R"({"id":"e0000000-0000-4000-8000-000000000001","type":"client.creer","payload":)"
        R"({"id":"d1000000-0000-4000-8000-000000000001","nom":"Zawadi","telephone":null},)"
        R"("cree_le":"2025-03-01T09:05:07.000"})");
    // The last second of the year: a conversion to UTC would, in most time zones, change the hour
    // and often the year.
    EXPECT_EQ(corps["operations"][1]["cree_le"], "2025-12-31T23:59:59.000");
    ASSERT_EQ(resultats.size(), 2);
    EXPECT_EQ(resultats[0].id, idClient1);
    // Only a refusal is ruled out, so the test does not depend on the word the server uses for
    // success.
    EXPECT_NE(resultats[0].statut, u"rejete"_s);
    EXPECT_FALSE(resultats[0].erreur.has_value());
    EXPECT_EQ(resultats[1].statut, u"rejete"_s);
    // If the error were absent, value() on a null Json would throw, so the test fails in that case
    // too.
    EXPECT_EQ(resultats[1].erreur.value_or(Json()).value("code", ""), "doublon");
}

TEST_F(ClientApiHttp, PushAnswerShapes)
{
    connecter();
    // "erreur" may be left out or null, but when given it has to be an object; "id" and "statut"
    // are required texts. One bad entry fails the whole answer, so no partial list of results
    // comes back.
    const struct {
        const char *reponse;
        int resultats; // -1: the call fails with a type error
    } cas[] = {
        { R"({"resultats": []})", 0 },
        { R"({"resultats": [{"id": "a", "statut": "ok", "erreur": null}]})", 1 },
        { R"({"resultats": [{"id": "a", "statut": "rejete", "erreur": {"code": "x"}}, {"id": "b", "statut": "ok"}]})",
            2 },
        { R"({})", -1 },
        { R"({"resultats": {}})", -1 },
        { R"({"resultats": [{"id": 5, "statut": "ok"}]})", -1 },
        { R"({"resultats": [{"id": "a"}]})", -1 },
        { R"({"resultats": [{"id": "a", "statut": "ok", "erreur": "texte"}]})", -1 },
        { R"([])", -1 },
    };
    for (const auto &c : cas) {
        // Reponse::erreur() only pairs a status with a JSON body; with 200 it makes an ordinary
        // success.
        serveur.scripter("POST", "sync/push", Reponse::erreur(200, j(c.reponse)));
        if (c.resultats < 0) {
            // An empty list of operations is still sent: the call has to reach the server for the
            // scripted answer to be read.
            EXPECT_THROW(attendre(api.push({})), ErreurFormatReponse) << c.reponse;
        } else {
            EXPECT_EQ(attendre(api.push({})).size(), c.resultats) << c.reponse;
        }
    }
}

TEST_F(ClientApiHttp, PullAsksFromTheCursorWithPagesOf500)
{
    connecter();
    const Json page = attendre(api.pull(u"0"_s));
    const auto requete = seule();
    EXPECT_EQ(requete.methode, "GET");
    // The page size is set by the client and not by the caller, and the order of the two
    // parameters is part of the check.
    EXPECT_EQ(requete.parametres, (Paires{ { "curseur", "0" }, { "limite", "500" } }));
    EXPECT_TRUE(page.contains("changements"));
    EXPECT_TRUE(page.contains("curseur_suivant"));

    // A cursor with reserved characters reaches the server as itself.
    serveur.effacerRequetes();
    // Scripted because this cursor is made up; the answer only needs a shape that pull() accepts.
    serveur.scripter("GET", "sync/pull", Reponse::erreur(200, j(R"({"changements": [], "fini": true})")));
    attendre(api.pull(u"c+12&x=1"_s));
    // Left unencoded, the & would start a parameter "x" and the + could be read as a space. The
    // result is a list because a name may be repeated; one element shows that the cursor was sent
    // once.
    EXPECT_EQ(seule().parametre("curseur"), std::vector<std::string>{ "c+12&x=1" });
}

// ---- Query parameters.

TEST_F(ClientApiHttp, StatisticsRepeatTheYearParameter)
{
    connecter();
    attendre(api.statistiques({ 2024, 2025 }, 3, 9));
    // Two years give two parameters with the same name, in the order given, and not one joined
    // value.
    EXPECT_EQ(seule().parametres,
        (Paires{ { "annees[]", "2024" }, { "annees[]", "2025" }, { "mois_du", "3" }, { "mois_au", "9" } }));
}

TEST_F(ClientApiHttp, MovementQueriesSendOnlyTheFiltersGiven)
{
    connecter();
    // A filter left at nullopt has to be absent from the query, not sent with an empty value. The
    // last row has an end date without a start date, so each filter is handled on its own.
    const struct {
        FiltreMouvements filtre;
        Paires parametres;
    } cas[] = {
        { { u"entrees"_s, std::nullopt, std::nullopt, std::nullopt }, { { "type", "entrees" }, { "page", "2" } } },
        { { u"sorties"_s, QString::fromUtf8(D::articleRiz), u"2025-03-01"_s, u"2025-03-31"_s },
            { { "type", "sorties" },
                { "page", "2" },
                { "article_id", D::articleRiz },
                { "du", "2025-03-01" },
                { "au", "2025-03-31" } } },
        { { u"tous"_s, std::nullopt, std::nullopt, u"2025-03-31"_s },
            { { "type", "tous" }, { "page", "2" }, { "au", "2025-03-31" } } },
    };
    for (const auto &c : cas) {
        serveur.effacerRequetes();
        attendre(api.mouvements(c.filtre, 2));
        EXPECT_EQ(seule().parametres, c.parametres);
        EXPECT_EQ(seule().chemin, "/api/v1/mouvements");
    }
}

TEST_F(ClientApiHttp, MovementPagesAreRead)
{
    connecter();
    // Totals are kept as text, whether the answer has the text "12.5" or the number 3, which
    // becomes "3". A further page is announced by a next_page_url that is neither null nor absent;
    // its address is not compared. An empty list in place of the totals counts as none, whereas
    // absent "data" or a line that is not an object is an error.
    const struct {
        const char *reponse;
        bool encore;
        std::optional<std::pair<QString, QString>> totaux;
        int lignes; // -1: type error
    } cas[] = {
        { R"({"data": [{"id": 1}, {"id": 2}], "next_page_url": null, "totaux": {"entrees": "12.5", "sorties": 3}})",
            false,
            std::pair{ u"12.5"_s, u"3"_s },
            2 },
        { R"({"data": [], "next_page_url": "http://x/?page=3"})", true, std::nullopt, 0 },
        { R"({"data": [], "totaux": []})", false, std::nullopt, 0 },
        { R"({"next_page_url": null})", false, std::nullopt, -1 },
        { R"({"data": [1]})", false, std::nullopt, -1 },
    };
    for (const auto &c : cas) {
        serveur.scripter("GET", "mouvements", Reponse::erreur(200, j(c.reponse)));
        if (c.lignes < 0) {
            EXPECT_THROW(attendre(api.mouvements({ u"tous"_s, {}, {}, {} }, 1)), ErreurFormatReponse) << c.reponse;
            continue;
        }
        const PageMouvements page = attendre(api.mouvements({ u"tous"_s, {}, {}, {} }, 1));
        EXPECT_EQ(page.lignes.size(), c.lignes) << c.reponse;
        EXPECT_EQ(page.encore, c.encore) << c.reponse;
        EXPECT_EQ(page.totaux.has_value(), c.totaux.has_value()) << c.reponse;
        // Guards the reads below: a difference in presence has already been reported by the check
        // above, and reading an empty optional would be undefined.
        if (page.totaux && c.totaux) {
            EXPECT_EQ(page.totaux->entrees, c.totaux->first);
            EXPECT_EQ(page.totaux->sorties, c.totaux->second);
        }
    }
}

TEST_F(ClientApiHttp, ExportWritesTheBytesUnchanged)
{
    connecter();
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop after 8 of the 14 bytes. The zero, the bytes 0xFF and 0xFE, which are not
    // valid UTF-8, and the CR LF would each show a passage through text.
    const std::string contenu("%PDF-1.4\0\xff\xfe\r\n{", 14);
    serveur.scripter("GET", "mouvements/export", Reponse::octets(contenu, "application/pdf"));
    QBuffer sortie;
    // The caller opens the device and keeps it; the client only writes to it.
    ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
    attendre(api.exporterMouvements({ u"entrees"_s, QString::fromUtf8(D::articleSoda), {}, {} }, u"pdf"_s, &sortie));
    EXPECT_EQ(sortie.data().toStdString(), contenu);
    EXPECT_EQ(
        seule().parametres, (Paires{ { "format", "pdf" }, { "type", "entrees" }, { "article_id", D::articleSoda } }));
}

// ---- Paths, methods and bodies.

TEST_F(ClientApiHttp, IdsArePercentEncodedAsOnePathSegment)
{
    connecter();
    // The script is keyed by the decoded path, while the check below reads the target as it was
    // sent.
    serveur.scripter("GET", "achats/a/b?c#d", Reponse::erreur(200, j("{}")));
    attendre(api.achat(u"a/b?c#d"_s));
    const auto requete = seule();
    // Unencoded, the slash would make two segments, the ? would start a query and the # would cut
    // off the rest, so a different purchase would be asked for.
    EXPECT_EQ(requete.cible, "/api/v1/achats/a%2Fb%3Fc%23d");
    EXPECT_TRUE(requete.parametres.empty());
}

TEST_F(ClientApiHttp, MethodsPathsAndBodiesOfTheSimpleCalls)
{
    connecter();
    // An empty "corps" means that no body at all may be sent, which the cancellations show for a
    // POST. Quantities and rates travel as text, so "-2.5" reaches the server digit for digit. In
    // "ajuster" the reason comes before the quantity among the arguments but after it in the body;
    // as both are texts, swapping them would still compile.
    const struct {
        const char *nom;
        std::function<QCoro::Task<Json>(ClientApi &)> appel;
        std::string methode;
        std::string chemin;
        std::string corps;
    } cas[] = {
        { "supprimerCategorie",
            [](ClientApi &a) { return a.supprimerCategorie(u"k1"_s); },
            "DELETE",
            "/api/v1/categories/k1",
            "" },
        { "creerCategorie",
            [](ClientApi &a) { return a.creerCategorie(u"Boissons"_s); },
            "POST",
            "/api/v1/categories",
            R"({"nom":"Boissons"})" },
        { "renommerCategorie",
            [](ClientApi &a) { return a.renommerCategorie(u"k1"_s, u"Épices"_s); },
            "PUT",
            "/api/v1/categories/k1",
            R"({"nom":"Épices"})" },
        { "annulerVente",
            [](ClientApi &a) { return a.annulerVente(u"v1"_s); },
            "POST",
            "/api/v1/ventes/v1/annulation",
            "" },
        { "annulerAchat",
            [](ClientApi &a) { return a.annulerAchat(u"h1"_s); },
            "POST",
            "/api/v1/achats/h1/annulation",
            "" },
        { "modifierVente",
            [](ClientApi &a) { return a.modifierVente(u"v1"_s, j(R"({"devise": "CDF", "client_id": null})")); },
            "PUT",
            "/api/v1/ventes/v1",
            R"({"devise":"CDF","client_id":null})" },
        { "modifierAchat",
            [](ClientApi &a) { return a.modifierAchat(u"h1"_s, j(R"({"fournisseur_id": null, "lot_id": null})")); },
            "PUT",
            "/api/v1/achats/h1",
            R"({"fournisseur_id":null,"lot_id":null})" },
        { "ajuster",
            [](ClientApi &a) { return a.ajuster(u"a1"_s, u"p1"_s, u"casse"_s, u"-2.5"_s); },
            "POST",
            "/api/v1/stock/ajustements",
            R"({"agence_id":"a1","article_id":"p1","quantite":"-2.5","motif":"casse"})" },
        { "saisirTaux",
            [](ClientApi &a) { return a.saisirTaux(u"USD"_s, u"CDF"_s, u"2850"_s); },
            "POST",
            "/api/v1/taux",
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2850"})" },
        { "modifierUtilisateur",
            [](ClientApi &a) {
                // The agencies are passed before the role but follow it in the body.
                return a.modifierUtilisateur(u"u9"_s, { u"a1"_s, u"a2"_s }, u"r2"_s);
            },
            "PUT",
            "/api/v1/utilisateurs/u9",
            R"({"role_id":"r2","agences":["a1","a2"]})" },
        { "retirerUtilisateur",
            [](ClientApi &a) { return a.retirerUtilisateur(u"u9"_s); },
            "DELETE",
            "/api/v1/utilisateurs/u9",
            "" },
        { "supprimerCompte",
            [](ClientApi &a) { return a.supprimerCompte(u"secret"_s); },
            "POST",
            "/api/v1/moi/suppression",
            R"({"mot_de_passe":"secret"})" },
        { "configuration",
            [](ClientApi &a) { return a.configuration(u"zendaro.example"_s); },
            "GET",
            "/api/v1/configuration",
            "" },
        { "tableauProprietaire",
            [](ClientApi &a) { return a.tableauProprietaire(); },
            "GET",
            "/api/v1/proprietaire/tableau-de-bord",
            "" },
    };
    for (const auto &c : cas) {
        serveur.effacerRequetes();
        // The made-up ids are unknown to the server, so each row scripts its own answer. The
        // owner's dashboard is given a list because that call refuses an object; the others accept
        // an empty one.
        serveur.scripter(
            c.methode, c.chemin, Reponse::erreur(200, c.nom == std::string("tableauProprietaire") ? j("[]") : j("{}")));
        // A throw is recorded without ending the loop, so the request is still checked and the
        // rows after it still run.
        EXPECT_NO_THROW(attendre(c.appel(api)));
        const auto requete = seule();
        EXPECT_EQ(requete.methode, c.methode) << c.nom;
        EXPECT_EQ(requete.chemin, c.chemin) << c.nom;
        EXPECT_EQ(requete.corps, c.corps) << c.nom;
    }
}

TEST_F(ClientApiHttp, AnswersOfTheWrongShapeAreTypeErrors)
{
    connecter();
    // The reverse of the case after it: an object where a list is expected, then a list where an
    // object is expected.
    serveur.scripter("GET", "proprietaire/tableau-de-bord", Reponse::erreur(200, j(R"({"a": 1})")));
    EXPECT_THROW(attendre(api.tableauProprietaire()), ErreurFormatReponse);
    serveur.scripter("GET", "moi", Reponse::erreur(200, j("[1, 2]")));
    EXPECT_THROW(attendre(api.moi()), ErreurFormatReponse);
    // The outer shape is right here; the fault lies deeper, in a currency whose code is a number
    // and not a text.
    serveur.scripter("GET",
        "/api/v1/inscription/options",
        Reponse::erreur(200, j(R"({"domaine": "x.example", "devises": [{"code": 1, "nom": "X"}]})")));
    EXPECT_THROW(attendre(api.optionsInscription()), ErreurFormatReponse);
}

TEST_F(ClientApiHttp, SignUpOptionsKeepTheServersOrder)
{
    const OptionsInscription options = attendre(api.optionsInscription());
    EXPECT_EQ(seule().chemin, "/api/v1/inscription/options");
    // The value is the server's own choice, so only its presence is checked.
    EXPECT_FALSE(options.domaine.isEmpty());
    QStringList codes;
    for (const auto &devise : options.devises)
        codes.append(devise.code);
    // Alphabetical order would put TZS before USD, so a sorted container anywhere on the way would
    // show here.
    EXPECT_EQ(codes, QStringList({ u"CDF"_s, u"USD"_s, u"TZS"_s }));
}

// ---- Multipart forms.

class FormulairesHttp : public ClientApiHttp
{
protected:
    // Removed with its files when the fixture is destroyed, after each test.
    QTemporaryDir dossier;

    // Writes a file in the temporary folder and returns its path. The local QFile closes on
    // return, which flushes the bytes, so the client reads a complete file.
    QString fichier(const QString &nom, const QByteArray &contenu)
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
};

TEST_F(FormulairesHttp, ProductFormWalksTheFieldsInOrder)
{
    connecter();
    // The name has another case and extension than the one expected in the form, to show that the
    // photo's file name is fixed and not taken from the disk.
    const QString photo = fichier(u"IMG_0001.PNG"_s, QByteArray("\x89PNG\r\n\x1a\n", 8));
    const Json champsArticle = j(R"({"nom": "Jus", "reference": null, "categorie_id": "", "seuil_alerte": "5",
        "nature": "produit", "actif": true, "stockable": false, "prix_vente": 1500, "devise_prix": "CDF",
        "conditionnements[0][nom]": "Pack", "conditionnements[0][facteur]": "6"})");
    serveur.scripter("POST", "articles", Reponse::erreur(201, j("{}")));
    // No id means a new product; the edit further down passes one.
    attendre(api.enregistrerArticle(champsArticle, std::nullopt, photo));

    // Shows how each kind of value becomes text: null is left out ("reference"), an empty text is
    // kept ("categorie_id"), true and false become "1" and "0", and the number 1500 becomes
    // "1500". Keys with brackets pass unchanged, and the file comes after the fields.
    const Paires attendus{ { "nom", "Jus" },
        { "categorie_id", "" },
        { "seuil_alerte", "5" },
        { "nature", "produit" },
        { "actif", "1" },
        { "stockable", "0" },
        { "prix_vente", "1500" },
        { "devise_prix", "CDF" },
        { "conditionnements[0][nom]", "Pack" },
        { "conditionnements[0][facteur]", "6" },
        { "photo", "@photo.jpg" } };
    const auto requete = seule();
    EXPECT_EQ(requete.methode, "POST");
    EXPECT_EQ(requete.chemin, "/api/v1/articles");
    EXPECT_EQ(champs(requete), attendus);
    // The pairs above show only the file's name, so its bytes are compared here; the CR LF and the
    // 0x1A must arrive untouched.
    EXPECT_EQ(requete.parties.back().contenu, std::string("\x89PNG\r\n\x1a\n", 8));

    // An edit stays a POST to the product's address and adds "_method".
    serveur.effacerRequetes();
    serveur.scripter("POST", "articles/p1", Reponse::erreur(200, j("{}")));
    attendre(api.enregistrerArticle(j(R"({"nom": "Jus"})"), u"p1"_s, std::nullopt));
    // Without a photo there is no file part at all, and "_method" comes after the product's own
    // fields.
    EXPECT_EQ(champs(seule()), (Paires{ { "nom", "Jus" }, { "_method", "PUT" } }));
    EXPECT_EQ(seule().chemin, "/api/v1/articles/p1");
}

TEST_F(FormulairesHttp, CompanyFormAndTheLogoFileName)
{
    connecter();
    // The logo's extension follows the chosen file, in lower case and with "jpeg" shortened:
    // "logo.PNG" gives "logo.png" and "photo.jpeg" gives "logo.jpg". "supprimer_logo" is sent only
    // when asked for; when it is false the field is absent and not "0".
    const struct {
        const char *fichierLogo;
        bool supprimer;
        Paires attendus;
    } cas[] = {
        { nullptr,
            true,
            { { "nom", "Boutique" },
                { "langue", "sw" },
                { "couleurs[0]", "#2563EB" },
                { "couleurs[1]", "#111111" },
                { "couleurs[2]", "#FFFFFF" },
                { "supprimer_logo", "1" } } },
        { "logo.PNG",
            false,
            { { "nom", "Boutique" },
                { "langue", "sw" },
                { "couleurs[0]", "#2563EB" },
                { "couleurs[1]", "#111111" },
                { "couleurs[2]", "#FFFFFF" },
                { "logo", "@logo.png" } } },
        { "photo.jpeg",
            false,
            { { "nom", "Boutique" },
                { "langue", "sw" },
                { "couleurs[0]", "#2563EB" },
                { "couleurs[1]", "#111111" },
                { "couleurs[2]", "#FFFFFF" },
                { "logo", "@logo.jpg" } } },
    };
    for (const auto &c : cas) {
        serveur.effacerRequetes();
        // Stays empty for the row without a logo, which is how the client is told that there is no
        // file to send.
        std::optional<QString> chemin;
        if (c.fichierLogo)
            chemin = fichier(QString::fromUtf8(c.fichierLogo), "image");
        serveur.scripter("POST", "entreprise", Reponse::erreur(200, j("{}")));
        attendre(api.modifierEntreprise(
            { u"#2563EB"_s, u"#111111"_s, u"#FFFFFF"_s }, u"sw"_s, chemin, u"Boutique"_s, c.supprimer));
        EXPECT_EQ(champs(seule()), c.attendus) << (c.fichierLogo ? c.fichierLogo : "sans logo");
    }
}

TEST_F(FormulairesHttp, FormsThatCannotBeBuiltSendNothing)
{
    connecter();
    // A path inside the folder that no one creates, so opening the file has to fail.
    const QString absent = dossier.filePath(u"absent.png"_s);
    EXPECT_THROW(attendre(api.modifierEntreprise({}, u"fr"_s, absent, u"B"_s, false)), std::runtime_error);
    EXPECT_THROW(attendre(api.enregistrerArticle(j(R"({"nom": "x"})"), std::nullopt, absent)), std::runtime_error);
    // The fields have to be an object: a list has no names to give to the parts. This is the
    // caller's mistake, hence another exception type than for the unreadable files.
    EXPECT_THROW(
        attendre(api.enregistrerArticle(j(R"(["nom", "x"])"), std::nullopt, std::nullopt)), std::invalid_argument);
    // The form is built in full before anything is sent, so a failure while building it leaves the
    // server without half a request.
    EXPECT_TRUE(serveur.requetes().empty());
}

}
