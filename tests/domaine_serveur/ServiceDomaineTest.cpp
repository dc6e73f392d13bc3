/*
 * Tests the choice, storage and refresh of the server domain. Config judges whether a text is a
 * valid domain and holds the current one; ServiceDomaine loads it from the vault, applies a
 * proposed one, or asks a list of domains for their configuration until one answers. The current
 * domain outlives a test because it belongs to the process, so the fixture resets it first. Most
 * refresh cases use a scripted reader, and the last test goes through the real client and a local
 * server.
 */
#include "donnees/ServiceDomaine.h"

#include <QCoroTask>
#include <QMap>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "ServeurLocal.h"
#include "config.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace
{

struct CasValidite {
    QString texte;
    bool valide;
};

class Validite : public ::testing::TestWithParam<CasValidite>
{
};

// The check neither trims nor lower-cases: a capital, a leading blank or a final newline is enough
// to refuse a text that is otherwise good. Cleaning is left to ServiceDomaine::appliquer.
TEST_P(Validite, MatchesTheWholeText)
{
    EXPECT_EQ(Config::domaineValide(GetParam().texte), GetParam().valide) << GetParam().texte.toStdString();
}

// 63 characters is the longest label accepted; one more "a" is refused below. This constant must
// stay above limite, which reads it during static initialisation, in order of declaration.
const QString label63 = QString(63, u'a');
// 4 labels of 62 characters with their dots (252), then "ab": 255 characters in all.
const QString trop =
    QString(62, u'a') + u'.' + QString(62, u'b') + u'.' + QString(62, u'c') + u'.' + QString(62, u'd') + u'.' + u"ab"_s;
// 3 labels of 63 with dots (192), one of 57 with its dot (58), then "com": 253 characters.
const QString limite = label63 + u'.' + label63 + u'.' + label63 + u'.' + QString(57, u'e') + u".com"_s;

// The last label takes letters alone and at least two of them, so "c0m" and "c" fail while "bc"
// passes. A hyphen may stand inside a label but not at either end. For the total length, limite
// has 253 characters and passes; cutting its final "m" and adding two gives 254, which fails.
INSTANTIATE_TEST_SUITE_P(Domaines,
    Validite,
    ::testing::Values(CasValidite{ u"zendaro.example"_s, true },
        CasValidite{ u"a.bc"_s, true },
        CasValidite{ u"x-1.y2.example.org"_s, true },
        CasValidite{ label63 + u".com"_s, true },
        CasValidite{ limite, true },
        CasValidite{ limite.left(252) + u'm' + u'm', false }, // 254 characters
        CasValidite{ trop, false },
        CasValidite{ u"localhost"_s, false },
        CasValidite{ u"example.c0m"_s, false },
        CasValidite{ u"example.c"_s, false },
        CasValidite{ label63 + u"a.com"_s, false },
        CasValidite{ u"-abc.com"_s, false },
        CasValidite{ u"abc-.com"_s, false },
        CasValidite{ u"Zendaro.example"_s, false },
        CasValidite{ u"zendaro.example\n"_s, false },
        CasValidite{ u" zendaro.example"_s, false },
        CasValidite{ u"zendaro..example"_s, false },
        CasValidite{ u"zendaro.example."_s, false },
        CasValidite{ u"evil.example/x"_s, false },
        CasValidite{ u"zéndaro.example"_s, false },
        CasValidite{ QString(), false }));

// The current domain is process-wide: each test starts from the built-in default.
class ServiceDomaineTest : public ::testing::Test
{
protected:
    // Declared before service, whose initialiser takes it: members are built in order of
    // declaration.
    CoffreMemoire coffre;
    // The fallbacks are asked in this order, after the current domain.
    ServiceDomaine service{ coffre, QStringList{ u"secours-un.example"_s, u"secours-deux.example"_s } };

    void SetUp() override
    {
        // The reset writes to a vault of its own, so coffre starts with an empty journal, which
        // some tests rely on. The result of appliquer is not checked because it is false when the
        // default is already current; the assertion below checks the outcome instead.
        CoffreMemoire jetable;
        ServiceDomaine remise(jetable);
        attendre(remise.appliquer(Config::domaineDefaut().toStdString()));
        ASSERT_EQ(Config::domaineServeur(), Config::domaineDefaut());
    }
};

TEST_F(ServiceDomaineTest, LoadKeepsOnlyAStoredDomainThatIsValidAsStored)
{
    // The order of the rows matters. The absent value comes first because the vault keeps what
    // earlier rows stored, and the accepted domain comes last because it stays current afterwards.
    const struct {
        std::optional<QString> stocke;
        QString courant;
    } cas[] = {
        { std::nullopt, Config::domaineDefaut() },
        { u"Autre.example"_s, Config::domaineDefaut() }, // not lower-cased at start
        { u" autre.example"_s, Config::domaineDefaut() },
        { u"autre"_s, Config::domaineDefaut() },
        { u"autre.example"_s, u"autre.example"_s },
    };
    for (const auto &c : cas) {
        if (c.stocke)
            coffre.poser(u"domaine"_s, *c.stocke);
        attendre(service.charger());
        EXPECT_EQ(Config::domaineServeur(), c.courant) << c.stocke.value_or(u"(absent)"_s).toStdString();
    }
}

TEST_F(ServiceDomaineTest, ApplyTrimsLowerCasesAndStores)
{
    EXPECT_TRUE(attendre(service.appliquer(" Nouveau.EXAMPLE \t")));
    EXPECT_EQ(Config::domaineServeur(), u"nouveau.example"_s);
    EXPECT_EQ(coffre.valeurs().value(u"domaine"_s), u"nouveau.example"_s);
    // One value for the whole process, read by the address builder.
    EXPECT_EQ(Config::urlApi(u"demo"_s), u"https://demo.nouveau.example/api/v1"_s);

    // The same domain again: false, nothing written.
    coffre.viderJournal();
    // The comparison takes place after lower-casing, so a different spelling of the current domain
    // is no change.
    EXPECT_FALSE(attendre(service.appliquer("NOUVEAU.example")));
    EXPECT_TRUE(coffre.journal().isEmpty());
}

TEST_F(ServiceDomaineTest, ApplyRefusesWhatIsNotAValidText)
{
    // A value that is not a string gives false, not an exception. In the last text the newline is
    // in the middle, where trimming cannot remove it.
    for (const Json &proposition : { Json(),
             Json(42),
             Json::object({ { "domaine", "x.example" } }),
             Json("pas un domaine"),
             Json("x.example\n.y") }) {
        EXPECT_FALSE(attendre(service.appliquer(proposition))) << proposition.dump();
    }
    EXPECT_EQ(Config::domaineServeur(), Config::domaineDefaut());
    EXPECT_TRUE(coffre.journal().isEmpty());
}

TEST_F(ServiceDomaineTest, ApplyPassesOnAStorageFailureAfterTheDomainBecameCurrent)
{
    coffre.echouerSur(u"ecrire:domaine"_s);
    // The domain becomes current before it is written, so the caller gets the exception while the
    // new domain is already in use and stays so.
    EXPECT_THROW(attendre(service.appliquer("nouveau.example")), ErreurCoffre);
    EXPECT_EQ(Config::domaineServeur(), u"nouveau.example"_s);
}

// A configuration reader scripted per domain: an answer, or a failure when none is given.
struct Lecteur {
    QMap<QString, Json> reponses;
    QStringList demandes;
};

// A coroutine because of co_return: the exception is kept in the task and reaches whoever awaits
// it, like a network failure. The domain is taken by value so that it lives in the coroutine
// frame.
QCoro::Task<Json> lire(Lecteur *lecteur, QString domaine)
{
    // Recorded before the answer is looked up, so that failed requests count in the order checked
    // by the tests.
    lecteur->demandes.append(domaine);
    if (!lecteur->reponses.contains(domaine))
        throw ErreurReseau();
    co_return lecteur->reponses.value(domaine);
}

ServiceDomaine::LecteurConfiguration fonction(Lecteur &lecteur)
{
    // The lambda holds a reference, so the Lecteur must outlive the refresh. It is not a coroutine
    // itself; it only hands on the task of lire.
    return [&lecteur](QString domaine) {
        return lire(&lecteur, std::move(domaine));
    };
}

TEST_F(ServiceDomaineTest, RefreshStopsAtTheFirstDomainThatAnswers)
{
    const QString defaut = Config::domaineDefaut();
    // A domain missing from reponses fails. An object ends the search even when its "domaine" is
    // absent or not text, and the current domain is kept. An array counts as no answer, so the
    // next candidate is asked.
    const struct {
        const char *nom;
        QMap<QString, Json> reponses;
        bool change;
        QString courant;
        QStringList demandes;
    } cas[] = {
        { "le domaine courant se nomme lui-meme",
            { { defaut, Json{ { "domaine", defaut.toStdString() } } } },
            false,
            defaut,
            { defaut } },
        { "le premier secours nomme un autre domaine",
            { { u"secours-un.example"_s, Json{ { "domaine", "Neuf.example" } } } },
            true,
            u"neuf.example"_s,
            { defaut, u"secours-un.example"_s } },
        { "reponse sans domaine",
            { { defaut, Json{ { "autre", 1 } } }, { u"secours-un.example"_s, Json{ { "domaine", "neuf.example" } } } },
            false,
            defaut,
            { defaut } },
        { "domaine qui n'est pas un texte", { { defaut, Json{ { "domaine", 7 } } } }, false, defaut, { defaut } },
        { "reponse qui n'est pas un objet, puis le second secours",
            { { defaut, Json::array() }, { u"secours-deux.example"_s, Json{ { "domaine", "neuf.example" } } } },
            true,
            u"neuf.example"_s,
            { defaut, u"secours-un.example"_s, u"secours-deux.example"_s } },
        { "aucun ne repond", {}, false, defaut, { defaut, u"secours-un.example"_s, u"secours-deux.example"_s } },
    };
    for (const auto &c : cas) {
        // GoogleTest runs SetUp once per test, not per row; without this call, a row would start
        // from the domain left by the one before.
        SetUp();
        Lecteur lecteur{ c.reponses, {} };
        EXPECT_EQ(attendre(service.actualiser(fonction(lecteur))), c.change) << c.nom;
        EXPECT_EQ(Config::domaineServeur(), c.courant) << c.nom;
        EXPECT_EQ(lecteur.demandes, c.demandes) << c.nom;
        // The vault is not emptied between rows, so its content says nothing about a row that
        // changes nothing.
        if (c.change) {
            EXPECT_EQ(coffre.valeurs().value(u"domaine"_s), c.courant) << c.nom;
        }
    }
}

TEST_F(ServiceDomaineTest, RefreshAsksACurrentFallbackOnlyOnce)
{
    ASSERT_TRUE(attendre(service.appliquer("secours-deux.example")));
    Lecteur lecteur;
    EXPECT_FALSE(attendre(service.actualiser(fonction(lecteur))));
    // The current domain comes first and is not asked again in its place among the fallbacks. The
    // built-in default, no longer current, is not asked at all.
    EXPECT_EQ(lecteur.demandes, QStringList({ u"secours-deux.example"_s, u"secours-un.example"_s }));
    EXPECT_EQ(Config::domaineServeur(), u"secours-deux.example"_s);
}

TEST_F(ServiceDomaineTest, RefreshSwallowsAStorageFailureAndTriesTheNextCandidate)
{
    coffre.echouerSur(u"ecrire:domaine"_s);
    Lecteur lecteur{ { { Config::domaineDefaut(), Json{ { "domaine", "neuf.example" } } },
                         { u"secours-un.example"_s, Json{ { "domaine", "neuf.example" } } } },
        {} };
    // The first answer made "neuf.example" current before its write failed; the next one names it again.
    EXPECT_FALSE(attendre(service.actualiser(fonction(lecteur))));
    EXPECT_EQ(lecteur.demandes.size(), 2);
    EXPECT_EQ(Config::domaineServeur(), u"neuf.example"_s);
}

}

namespace
{

// The application's reader is the client's configuration query; here it reaches the local server through the
// loopback development origin.
TEST_F(ServiceDomaineTest, RefreshThroughTheConfigurationQueryOfTheLocalServer)
{
    ServeurLocal serveur;
    ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(serveur.origine())));
    Session session(coffre);
    ClientApi api(session);

    const auto lecteur = [&api](QString domaine) {
        return api.configuration(std::move(domaine));
    };
    // The server first names the domain already in use, which is no change; the new name below is
    // one, and must reach the vault as well.
    serveur.definirDomaine(Config::domaineDefaut().toStdString());
    EXPECT_FALSE(attendre(service.actualiser(lecteur)));
    serveur.definirDomaine("deplace.example");
    EXPECT_TRUE(attendre(service.actualiser(lecteur)));
    EXPECT_EQ(Config::domaineServeur(), u"deplace.example"_s);
    EXPECT_EQ(coffre.valeurs().value(u"domaine"_s), u"deplace.example"_s);
    const auto requetes = serveur.requetes("GET", "configuration");
    // One request per refresh, since the first candidate answered both times.
    EXPECT_EQ(requetes.size(), 2u);
    // SetUp resets the domain but not this origin, so it has to be removed here or later tests
    // would still be sent to the local server.
    Config::retirerOrigineLocale();
}

}
