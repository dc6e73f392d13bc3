/*
 * Checks how Config builds API, photo and help addresses from a company code, a domain and an
 * optional loopback origin, and which codes and origins it accepts. That state belongs to Config
 * and outlasts a test, so the fixture sets the default domain with no origin first and removes the
 * origin afterwards. Expected addresses are put together from the domain Config reports, so they
 * hold whatever its value. No request is sent.
 */
#include <gtest/gtest.h>

#include "Attendre.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "plateforme/coeur/CoffreMemoire.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace
{

// Addresses are built on the built-in default domain unless a test moves it.
class Adresses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An origin left in place would replace the https host in every address expected below.
        Config::retirerOrigineLocale();
        CoffreMemoire jetable;
        ServiceDomaine remise(jetable);
        // The service and its store end with this function, yet the tests read the domain later:
        // it has to be held by Config.
        attendre(remise.appliquer(Config::domaineDefaut().toStdString()));
    }

    void TearDown() override
    {
        Config::retirerOrigineLocale();
    }
};

TEST_F(Adresses, ApiAddressOfACompanyOnTheCurrentOrAGivenDomain)
{
    const QString defaut = Config::domaineDefaut();
    EXPECT_EQ(Config::urlApi(u"demo"_s), u"https://demo."_s + defaut + u"/api/v1"_s);
    EXPECT_EQ(Config::urlApi(u"demo"_s, u"ailleurs.example"_s), u"https://demo.ailleurs.example/api/v1"_s);
    // The admin label goes through the same path as a company code, so it has to pass the same
    // check.
    EXPECT_EQ(
        Config::urlApi(Config::libelleAdmin()), u"https://"_s + Config::libelleAdmin() + u'.' + defaut + u"/api/v1"_s);
}

TEST_F(Adresses, PhotoAndHelpAddresses)
{
    const QString hote = u"https://demo."_s + Config::domaineDefaut();
    EXPECT_EQ(Config::urlPhoto(u"demo"_s, u"articles/jus.jpg"_s), hote + u"/storage/articles/jus.jpg"_s);
    // The stored path is encoded as a path: it cannot add a query or a fragment.
    EXPECT_EQ(Config::urlPhoto(u"demo"_s, u"logos/a b?#.png"_s), hote + u"/storage/logos/a%20b%3F%23.png"_s);
    // Here the # starts a real fragment, unlike the one in the photo path above, which becomes
    // %23.
    EXPECT_EQ(Config::urlAide().toString(),
        u"https://"_s + Config::libelleAdmin() + u'.' + Config::domaineDefaut() + u"/assistance#mot-de-passe"_s);
}

TEST_F(Adresses, OnlyOneLowerCaseLabelIsACompanyCode)
{
    // The two long rows sit on either side of the 63-character limit of a DNS label. "demo\n"
    // catches a pattern ended by $, which also matches before a final line break.
    const struct {
        const char *code;
        bool valide;
    } cas[] = {
        { "demo", true },
        { "a", true },
        { "boutique-2", true },
        { "0123456789012345678901234567890123456789012345678901234567890ab", true }, // 63
        { "0123456789012345678901234567890123456789012345678901234567890abc", false }, // 64
        { "", false },
        { "Demo", false },
        { "de.mo", false },
        { "x.evil.example/?", false },
        { "-demo", false },
        { "demo-", false },
        { "demo\n", false },
        { "de mo", false },
        { "dém", false },
        { "demo@evil", false },
    };
    for (const auto &c : cas) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(Config::codeValide(code), c.valide) << c.code;
        // The builder has to refuse by itself, so a caller that skips codeValide() still gets no
        // address.
        if (!c.valide) {
            EXPECT_THROW(Config::urlApi(code), std::invalid_argument) << c.code;
        }
    }
    // The domain argument is checked as well: a slash in it would move the rest into the path.
    EXPECT_THROW(Config::urlApi(u"demo"_s, u"evil.example/x"_s), std::invalid_argument);
}

TEST_F(Adresses, TheDevelopmentOriginAcceptsOnlyLoopbackAddresses)
{
    const struct {
        const char *origine;
        bool acceptee;
    } cas[] = {
        { "http://127.0.0.1:8080", true },
        { "http://127.0.0.1:8080/", true },
        { "http://127.1.2.3:9000", true },
        { "http://[::1]:8080", true },
        { "http://localhost:8080", false }, // a name could resolve anywhere
        { "http://127.0.0.1", false }, // no port
        { "https://127.0.0.1:8080", false },
        { "http://10.0.0.1:8080", false },
        { "http://192.168.1.10:8080", false },
        { "http://evil.example:8080", false },
        { "http://user:pw@127.0.0.1:8080", false },
        { "http://127.0.0.1:8080/api", false },
        { "http://127.0.0.1:8080/?x=1", false },
        { "http://127.0.0.1.evil.example:80", false },
        { "", false },
    };
    for (const auto &c : cas) {
        // A refused origin leaves the earlier one in place, so without this an accepted row would
        // make has_value() true for the refused row after it.
        Config::retirerOrigineLocale();
        EXPECT_EQ(Config::definirOrigineLocale(QString::fromUtf8(c.origine)), c.acceptee) << c.origine;
        EXPECT_EQ(Config::origineLocale().has_value(), c.acceptee) << c.origine;
    }

    ASSERT_TRUE(Config::definirOrigineLocale(u"http://127.0.0.1:8080"_s));
    // With an origin set, the code no longer appears in the address, neither as a host label nor
    // in the path.
    EXPECT_EQ(Config::urlApi(u"demo"_s), u"http://127.0.0.1:8080/api/v1"_s);
    EXPECT_EQ(Config::urlPhoto(u"demo"_s, u"a/b.png"_s), u"http://127.0.0.1:8080/storage/a/b.png"_s);
    // Codes are still checked.
    EXPECT_THROW(Config::urlApi(u"x.evil.example/?"_s), std::invalid_argument);
    // A refused origin leaves the accepted one in place.
    EXPECT_FALSE(Config::definirOrigineLocale(u"http://evil.example:80"_s));
    EXPECT_EQ(Config::urlApi(u"demo"_s), u"http://127.0.0.1:8080/api/v1"_s);
}

TEST_F(Adresses, TheDevelopmentOriginComesFromTheEnvironment)
{
    qputenv("ZENDARO_ORIGINE_LOCALE", "http://10.1.1.1:80");
    EXPECT_FALSE(Config::lireOrigineLocaleEnvironnement());
    EXPECT_FALSE(Config::origineLocale().has_value());
    qputenv("ZENDARO_ORIGINE_LOCALE", "http://127.0.0.1:4000");
    EXPECT_TRUE(Config::lireOrigineLocaleEnvironnement());
    EXPECT_EQ(Config::origineLocale(), QUrl(u"http://127.0.0.1:4000"_s));
    // The environment is shared by the whole process; left set, the variable would reach later
    // tests.
    qunsetenv("ZENDARO_ORIGINE_LOCALE");
}

}
