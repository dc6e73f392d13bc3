/*
 * Checks a session's whole life against an in-memory vault: loading at start, opening from a login
 * response, merging updates, closing, the PIN and the inactivity lock. Calls go through attendre,
 * and the tests then compare the session's getters with the vault's values and with its journal,
 * which lists operations in order as "verb:key". Journal comparisons are mostly exact lists, so
 * viderJournal has to run between the setup and the step under test. Failures are injected by
 * giving echouerSur the journal entry that must fail.
 */
#include "donnees/session/Session.h"

#include <QCoroTask>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "HorlogeFactice.h"
#include "plateforme/coeur/CoffreMemoire.h"

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace
{

// A complete login response that tests copy and alter when they need a variant. Its "serveur"
// object has no counterpart among the five writes expected when a session opens, so storing it
// would break that exact list.
Json reponseConnexion()
{
    return Json::parse(R"({"token": "jeton-secret", "prefixe": "K7",
        "utilisateur": {"id": "u1", "nom": "Amina", "langue": "sw", "theme": "sombre"},
        "entreprise": {"devise_principale": "CDF", "devise_secondaire": "USD", "nom": "Boutique"},
        "serveur": {"domaine": "zendaro.example"}})");
}

// A session over an in-memory vault and a clock the test moves by hand.
class SessionTest : public ::testing::Test
{
protected:
    // The vault and the clock must stay declared before the session: members are built in
    // declaration order, and the session's initialiser uses both. Tests go on changing them after
    // construction and expect the session to see the change at its next call.
    CoffreMemoire coffre;
    HorlogeFactice horloge;
    Session session{ coffre, horloge };

    // Brings the session to the open state through the same two calls a real login needs, load and
    // then open. The journal is emptied last, so a test that calls this sees only its own vault
    // operations.
    void ouvrir()
    {
        attendre(session.charger());
        attendre(session.ouvrir(QStringLiteral("demo"), reponseConnexion()));
        coffre.viderJournal();
    }
};

TEST_F(SessionTest, FirstStartMakesAndStoresTheDeviceIdBeforeReadingAnythingElse)
{
    // The vault is still empty here, so the load has to create the device id itself.
    attendre(session.charger());

    // The fixed 4 is the UUID version and [89ab] its variant bits. Only lower-case hex without
    // braces passes, and \A and \z anchor the whole string, so a trailing newline would fail as
    // well.
    static const QRegularExpression uuid4(
        QStringLiteral("\\A[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"));
    EXPECT_TRUE(uuid4.match(session.appareilUid()).hasMatch()) << session.appareilUid().toStdString();
    // The id is written straight after its own read finds nothing, ahead of the other keys, so it
    // is already stored if a later read goes wrong. The PIN is not part of the load.
    EXPECT_EQ(coffre.journal(),
        QStringList({ u"lire:appareil_uid"_s,
            u"ecrire:appareil_uid"_s,
            u"lire:code"_s,
            u"lire:jeton"_s,
            u"lire:prefixe"_s,
            u"lire:utilisateur"_s,
            u"lire:entreprise"_s }));
    EXPECT_EQ(coffre.valeurs().value(QStringLiteral("appareil_uid")), session.appareilUid());
    EXPECT_FALSE(session.estOuverte());
    // With nothing stored the map is an empty object. A JSON null would not compare equal to it.
    EXPECT_EQ(session.utilisateur(), Json::object());

    // Every later start reads the same id and writes nothing.
    coffre.viderJournal();
    // A second session on the same vault stands for a restart: the vault is all the two have in
    // common, so an equal id must have come from storage.
    Session suivante(coffre);
    attendre(suivante.charger());
    EXPECT_EQ(suivante.appareilUid(), session.appareilUid());
    EXPECT_FALSE(coffre.journal().contains(QStringLiteral("ecrire:appareil_uid")));
}

TEST_F(SessionTest, LoadsAStoredSession)
{
    // The values go into the vault directly, in the form the session reads: plain text for the
    // simple keys and JSON text for the two maps.
    coffre.poser(QStringLiteral("appareil_uid"), QStringLiteral("11111111-2222-4333-8444-555555555555"));
    coffre.poser(QStringLiteral("code"), QStringLiteral("demo"));
    coffre.poser(QStringLiteral("jeton"), QStringLiteral("t"));
    coffre.poser(QStringLiteral("prefixe"), QStringLiteral("K7"));
    coffre.poser(QStringLiteral("utilisateur"), QStringLiteral(R"({"id":"u1","langue":"fr"})"));
    coffre.poser(QStringLiteral("entreprise"), QStringLiteral(R"({"nom":"B","devise_principale":"CDF"})"));

    attendre(session.charger());

    EXPECT_EQ(session.appareilUid(), QStringLiteral("11111111-2222-4333-8444-555555555555"));
    EXPECT_EQ(session.code(), QStringLiteral("demo"));
    EXPECT_EQ(session.jeton(), QStringLiteral("t"));
    EXPECT_EQ(session.prefixe(), QStringLiteral("K7"));
    EXPECT_TRUE(session.estOuverte());
    EXPECT_EQ(session.utilisateur(), Json::parse(R"({"id":"u1","langue":"fr"})"));
    // Key order of the stored map is kept.
    EXPECT_EQ(session.entreprise().dump(), R"({"nom":"B","devise_principale":"CDF"})");
}

// A stored map that is not a JSON object must not stop the start.
class CarteStockee : public ::testing::TestWithParam<const char *>
{
};

// The same bad text sits under both map keys, so each map must fall back on its own. There is no
// device id in this vault either, so the load also goes through the first-start path.
TEST_P(CarteStockee, LoadsAsAnEmptyMap)
{
    CoffreMemoire coffre;
    coffre.poser(QStringLiteral("utilisateur"), QString::fromUtf8(GetParam()));
    coffre.poser(QStringLiteral("entreprise"), QString::fromUtf8(GetParam()));
    Session session(coffre);
    EXPECT_NO_THROW(attendre(session.charger()));
    EXPECT_EQ(session.utilisateur(), Json::object());
    EXPECT_EQ(session.entreprise(), Json::object());
}

// A list, a number, a string and null all parse but have the wrong type, while "{pas du json" does
// not parse at all. The load therefore has to handle both a parse error and a valid value that is
// not an object.
INSTANTIATE_TEST_SUITE_P(
    PasUnObjet, CarteStockee, ::testing::Values("[1, 2]", "42", "\"texte\"", "null", "{pas du json", ""));

TEST_F(SessionTest, OpenStoresTheKeysInOrderAndCloseDeletesThemInOrder)
{
    attendre(session.charger());
    const QString uid = session.appareilUid();
    // A key that neither opening nor closing touches. It is set now so that the check after fermer
    // can show it survived.
    coffre.poser(QStringLiteral("domaine"), QStringLiteral("autre.example"));
    coffre.viderJournal();

    attendre(session.ouvrir(QStringLiteral("demo"), reponseConnexion()));

    EXPECT_EQ(coffre.journal(),
        QStringList({ u"ecrire:code"_s,
            u"ecrire:jeton"_s,
            u"ecrire:prefixe"_s,
            u"ecrire:utilisateur"_s,
            u"ecrire:entreprise"_s }));
    EXPECT_TRUE(session.estOuverte());
    EXPECT_EQ(session.code(), QStringLiteral("demo"));
    // The token arrives as "token" and is kept as "jeton".
    EXPECT_EQ(session.jeton(), QStringLiteral("jeton-secret"));
    EXPECT_EQ(coffre.valeurs().value(QStringLiteral("jeton")), QStringLiteral("jeton-secret"));
    EXPECT_EQ(session.prefixe(), QStringLiteral("K7"));
    EXPECT_EQ(session.utilisateur().value("nom", ""), "Amina");
    // The stored text is parsed before comparing, so the test fixes the content of the map and not
    // its spacing.
    EXPECT_EQ(Json::parse(coffre.valeurs().value(QStringLiteral("entreprise")).toStdString()), session.entreprise());

    // Gives the close a PIN to delete and an activity time to leave alone.
    attendre(session.definirPin(QStringLiteral("1234")));
    session.noterActivite();
    coffre.viderJournal();
    attendre(session.fermer());

    EXPECT_EQ(coffre.journal(),
        QStringList({ u"supprimer:code"_s,
            u"supprimer:jeton"_s,
            u"supprimer:prefixe"_s,
            u"supprimer:utilisateur"_s,
            u"supprimer:entreprise"_s,
            u"supprimer:pin"_s }));
    EXPECT_FALSE(session.estOuverte());
    // The three getters return optionals, so this asks for absent values; an empty string would
    // still count as present and fail.
    EXPECT_FALSE(session.code() || session.jeton() || session.prefixe());
    EXPECT_EQ(session.utilisateur(), Json::object());
    EXPECT_EQ(session.entreprise(), Json::object());
    EXPECT_FALSE(attendre(session.aUnPin()));
    // Kept: device id, server domain, last activity.
    EXPECT_EQ(session.appareilUid(), uid);
    // The whole key list is compared, so a session key left behind by fermer fails here even if
    // the getters look empty.
    EXPECT_EQ(coffre.valeurs().keys(), QStringList({ u"appareil_uid"_s, u"domaine"_s }));
    EXPECT_TRUE(session.derniereActivite().has_value());

    // A later login keeps the same device id.
    attendre(session.ouvrir(QStringLiteral("demo"), reponseConnexion()));
    Session relue(coffre);
    attendre(relue.charger());
    EXPECT_EQ(relue.appareilUid(), uid);
}

// One bad login response. The name becomes the end of the generated test name, so it must be
// unique within the list and use only letters, digits or underscores.
struct ReponseInvalide {
    const char *nom;
    const char *json;
};

// SessionTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class OuvrirInvalide : public SessionTest, public ::testing::WithParamInterface<ReponseInvalide>
{
};

TEST_P(OuvrirInvalide, FailsBeforeWritingAnything)
{
    attendre(session.charger());
    coffre.viderJournal();
    // A typing error in one of the JSON literals cannot pass for a refusal: Json::parse would
    // throw its own parse error, which is not a std::invalid_argument, and the expectation would
    // fail.
    EXPECT_THROW(attendre(session.ouvrir(QStringLiteral("demo"), Json::parse(GetParam().json))), std::invalid_argument);
    EXPECT_TRUE(coffre.journal().isEmpty()) << coffre.journal().join(u' ').toStdString();
    EXPECT_FALSE(session.estOuverte());
    EXPECT_EQ(session.utilisateur(), Json::object());
}

// The first five entries break one field each: token missing or not a string, prefix missing, user
// map a list, company map null. The last is not an object at all. Empty maps are used for the
// valid fields, so emptiness is not what gets refused.
INSTANTIATE_TEST_SUITE_P(Reponses,
    OuvrirInvalide,
    ::testing::Values(ReponseInvalide{ "sansJeton", R"({"prefixe": "K", "utilisateur": {}, "entreprise": {}})" },
        ReponseInvalide{ "jetonNombre", R"({"token": 5, "prefixe": "K", "utilisateur": {}, "entreprise": {}})" },
        ReponseInvalide{ "sansPrefixe", R"({"token": "t", "utilisateur": {}, "entreprise": {}})" },
        ReponseInvalide{ "utilisateurListe", R"({"token": "t", "prefixe": "K", "utilisateur": [], "entreprise": {}})" },
        ReponseInvalide{
            "entrepriseNulle", R"({"token": "t", "prefixe": "K", "utilisateur": {}, "entreprise": null})" },
        ReponseInvalide{ "pasUnObjet", R"(["token", "t"])" }),
    [](const auto &info) { return std::string(info.param.nom); });

// A write that fails part-way leaves the storage and the memory as they were before the login.
class OuvrirEchec : public SessionTest, public ::testing::WithParamInterface<const char *>
{
};

// The parameter is the key whose write fails. With "prefixe", code and jeton are already in the
// vault and must be taken out again; with "code", nothing has been written yet.
TEST_P(OuvrirEchec, UndoesTheWritesAndKeepsMemoryWhenTheSessionWasClosed)
{
    attendre(session.charger());
    // Taken after the load, so the snapshot holds the device id, and the undo must leave that in
    // place.
    const auto avant = coffre.valeurs();
    coffre.echouerSur(u"ecrire:" + QString::fromLatin1(GetParam()));

    EXPECT_THROW(attendre(session.ouvrir(QStringLiteral("demo"), reponseConnexion())), ErreurCoffre);

    EXPECT_EQ(coffre.valeurs(), avant);
    EXPECT_FALSE(session.estOuverte());
    EXPECT_FALSE(session.prefixe().has_value());
    EXPECT_EQ(session.entreprise(), Json::object());
}

TEST_P(OuvrirEchec, PutsBackThePreviousSessionWhenOneWasOpen)
{
    ouvrir();
    // Makes the open session differ from the login response: "langue" is now "fr" instead of "sw".
    // Undoing by replaying the first login would restore the wrong map and be caught.
    attendre(session.mettreAJourUtilisateur(Json{ { "langue", "fr" } }));
    const auto avant = coffre.valeurs();
    const Json utilisateurAvant = session.utilisateur();
    coffre.echouerSur(u"ecrire:" + QString::fromLatin1(GetParam()));

    // Code, token, prefix and user map all differ from the open session, so a value left over from
    // the failed login shows. When "utilisateur" fails, "demo", "jeton-secret" and "K7" have
    // already been overwritten and must come back.
    Json autre = reponseConnexion();
    autre["token"] = "autre-jeton";
    autre["prefixe"] = "Z9";
    autre["utilisateur"] = Json{ { "id", "u2" } };
    EXPECT_THROW(attendre(session.ouvrir(QStringLiteral("autre"), autre)), ErreurCoffre);

    EXPECT_EQ(coffre.valeurs(), avant);
    EXPECT_EQ(session.code(), QStringLiteral("demo"));
    EXPECT_EQ(session.jeton(), QStringLiteral("jeton-secret"));
    EXPECT_EQ(session.utilisateur(), utilisateurAvant);
}

// These are the keys ouvrir writes, in its order, so the failure comes after zero to four
// completed writes. A key added to ouvrir needs an entry here to have its undo tested.
INSTANTIATE_TEST_SUITE_P(Cles, OuvrirEchec, ::testing::Values("code", "jeton", "prefixe", "utilisateur", "entreprise"));

TEST_F(SessionTest, StorageErrorsNameTheKeyButNeverTheSecret)
{
    ouvrir();
    coffre.echouerSur(QStringLiteral("ecrire:pin"));
    // The message itself has to be inspected, which EXPECT_THROW does not allow. FAIL is reached
    // only if the write goes through.
    try {
        attendre(session.definirPin(QStringLiteral("987654")));
        FAIL() << "the write should fail";
    } catch (const ErreurCoffre &erreur) {
        EXPECT_EQ(std::string(erreur.what()).find("987654"), std::string::npos);
    }
}

TEST_F(SessionTest, MapUpdatesMergeIntoTheMapAndStoreIt)
{
    ouvrir();
    attendre(session.mettreAJourUtilisateur(Json{ { "langue", "en" } }));
    EXPECT_EQ(session.utilisateur(), Json::parse(R"({"id": "u1", "nom": "Amina", "langue": "en", "theme": "sombre"})"));
    // One entry: an update rewrites the whole map under its own key and touches no other key.
    EXPECT_EQ(coffre.journal(), QStringList({ u"ecrire:utilisateur"_s }));
    EXPECT_EQ(Json::parse(coffre.valeurs().value(QStringLiteral("utilisateur")).toStdString()), session.utilisateur());

    // One existing key and one new one. In the dump below "nom" keeps its third place with the new
    // value, and "statut" is added at the end.
    attendre(session.mettreAJourEntreprise(Json{ { "statut", "en_analyse" }, { "nom", "Nouveau" } }));
    EXPECT_EQ(session.entreprise().dump(),
        R"({"devise_principale":"CDF","devise_secondaire":"USD","nom":"Nouveau","statut":"en_analyse"})");
    EXPECT_EQ(Json::parse(coffre.valeurs().value(QStringLiteral("entreprise")).toStdString()), session.entreprise());
}

TEST_F(SessionTest, OneCurrencyWhenTheSecondIsAbsentOrEmpty)
{
    const struct {
        const char *entreprise;
        bool uneSeule;
    } cas[] = {
        { R"({"devise_principale": "CDF"})", true },
        { R"({"devise_principale": "CDF", "devise_secondaire": null})", true },
        { R"({"devise_principale": "CDF", "devise_secondaire": "USD"})", false },
    };
    for (const auto &c : cas) {
        // The same session is loaded again for each case, so every load must replace the company
        // map from the one before; otherwise the last case would still report a single currency.
        coffre.poser(QStringLiteral("entreprise"), QString::fromUtf8(c.entreprise));
        attendre(session.charger());
        EXPECT_EQ(session.uneSeuleDevise(), c.uneSeule) << c.entreprise;
    }
}

TEST_F(SessionTest, PinRecordIsSaltedAndVerifies)
{
    ouvrir();
    // Without a record, checking a PIN answers false and does not throw.
    EXPECT_FALSE(attendre(session.aUnPin()));
    EXPECT_FALSE(attendre(session.verifierPin(QStringLiteral("1234"))));

    attendre(session.definirPin(QStringLiteral("0427")));
    const QString premier = coffre.valeurs().value(QStringLiteral("pin"));
    // The shape is base64 salt, colon, base64 hash. 22 characters and "==" hold 16 bytes; 43
    // characters and "=" hold 32 bytes.
    static const QRegularExpression forme(QStringLiteral("\\A[A-Za-z0-9+/]{22}==:[A-Za-z0-9+/]{43}=\\z"));
    EXPECT_TRUE(forme.match(premier).hasMatch()) << premier.toStdString();
    EXPECT_FALSE(premier.contains(QStringLiteral("0427")));
    EXPECT_TRUE(attendre(session.aUnPin()));

    // The PIN is compared as text, not as a number. "427" and "00427" equal "0427" as integers but
    // must be refused, and a trailing space is not trimmed.
    const struct {
        const char *pin;
        bool juste;
    } essais[] = {
        { "0427", true }, { "427", false }, { "00427", false }, { "0428", false }, { "", false }, { "0427 ", false }
    };
    for (const auto &essai : essais)
        EXPECT_EQ(attendre(session.verifierPin(QString::fromUtf8(essai.pin))), essai.juste) << essai.pin;

    // The same PIN again: another salt, another record, and it verifies.
    attendre(session.definirPin(QStringLiteral("0427")));
    EXPECT_NE(coffre.valeurs().value(QStringLiteral("pin")), premier);
    EXPECT_TRUE(attendre(session.verifierPin(QStringLiteral("0427"))));
}

// Records made by another PBKDF2-HMAC-SHA-256 implementation (10 000 iterations, 32 bytes) must verify here.
TEST_F(SessionTest, VerifiesRecordsOfAnIndependentImplementation)
{
    // Setting a PIN and then checking it would still agree after a change of iteration count or
    // hash length; these fixed records would not. "é1" also pins the text encoding, since UTF-8
    // and Latin-1 give different bytes for "é" but the same bytes for digits.
    const struct {
        const char *enregistrement;
        const char *pin;
    } cas[] = {
        { "AAECAwQFBgcICQoLDA0ODw==:ToimpeoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc=", "0427" },
        { "AAECAwQFBgcICQoLDA0ODw==:pklqsVAtzt0q2txBI0kIKU9YHEg4eMpt2Dt53O1NoSk=", "é1" },
    };
    for (const auto &c : cas) {
        // Neither charger nor ouvrir has run, so verifierPin has to fetch the record from the
        // vault itself.
        coffre.poser(QStringLiteral("pin"), QString::fromUtf8(c.enregistrement));
        EXPECT_TRUE(attendre(session.verifierPin(QString::fromUtf8(c.pin)))) << c.pin;
        EXPECT_FALSE(attendre(session.verifierPin(QStringLiteral("0000")))) << c.pin;
    }
}

// A malformed record verifies nothing, whatever is typed, and crashes nothing.
class EnregistrementMalforme : public SessionTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(EnregistrementMalforme, VerifiesNothing)
{
    coffre.poser(QStringLiteral("pin"), QString::fromUtf8(GetParam()));
    // Besides a normal PIN, the typed values include the separator and the left half of several
    // records, which must not match a piece of a badly split record.
    for (const char *pin : { "", "0427", ":", "AAECAwQFBgcICQoLDA0ODw==" })
        EXPECT_FALSE(attendre(session.verifierPin(QString::fromUtf8(pin)))) << GetParam() << " / " << pin;
}

// The entries cover a missing separator, an empty half, missing padding, a character outside the
// alphabet, a salt of 15 bytes (20 characters), a third field and a hash of 3 bytes ("AAAA"). Qt's
// default base64 decoding skips foreign characters, so decoding without an error is not enough to
// accept the "Toim!" record.
INSTANTIATE_TEST_SUITE_P(Enregistrements,
    EnregistrementMalforme,
    ::testing::Values("",
        ":",
        "sansdeuxpoints",
        "AAECAwQFBgcICQoLDA0ODw==:",
        ":ToimpeoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc=",
        "AAECAwQFBgcICQoLDA0ODw==:ToimpeoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc",
        "AAECAwQFBgcICQoLDA0ODw==:Toim!eoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc=",
        "AAECAwQFBgcICQoLDA0O:ToimpeoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc=",
        "AAECAwQFBgcICQoLDA0ODw==:ToimpeoQKbmm2AtMJsERO43KYrelNTcogcE3zOsrdzc=:x",
        "AAECAwQFBgcICQoLDA0ODw==:AAAA"));

TEST_F(SessionTest, LocksFromTenMinutesWithoutActivityOnTheMonotonicClock)
{
    EXPECT_TRUE(session.doitDeverrouiller()); // no activity recorded yet

    session.noterActivite();
    // The limit is inclusive: 599 999 ms is still unlocked and 600 000 ms, exactly ten minutes,
    // locks.
    const struct {
        std::chrono::milliseconds ecoule;
        bool verrou;
    } cas[] = { { 0ms, false }, { 599'999ms, false }, { 600'000ms, true }, { 3'600'000ms, true } };
    const qint64 depart = horloge.ms();
    for (const auto &c : cas) {
        // The cases give time since the activity, but avancer takes a step from now, so the step
        // is the target minus the current reading: 0, then 599 999, then 1, then 3 000 000 ms. The
        // cases must stay in ascending order, or a step would be negative.
        horloge.avancer(std::chrono::milliseconds(depart + c.ecoule.count() - horloge.ms()));
        EXPECT_EQ(session.doitDeverrouiller(), c.verrou) << c.ecoule.count();
    }

    session.noterActivite(); // fresh activity resets the count
    EXPECT_FALSE(session.doitDeverrouiller());
    horloge.avancer(600s);
    EXPECT_TRUE(session.doitDeverrouiller());
}

}
