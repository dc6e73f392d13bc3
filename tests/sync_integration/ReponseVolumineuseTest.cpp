#include <gtest/gtest.h>

#include "ContexteHttp.h"
#include "donnees/api/ErreurApi.h"

namespace
{
using Json = nlohmann::ordered_json;

constexpr qint64 Mio = 1024 * 1024;

// An answer that goes on and on, as a broken proxy or server sends it; far past the client's 1 MiB.
ServeurLocal::Reponse sansFin()
{
    return ServeurLocal::Reponse::enFlux(std::make_shared<ServeurLocal::Flux>(R"({"changements":[)",
        R"({"entite":"article","entite_id":"x","action":"upsert","donnees":{"nom":"x"}},)",
        256 * Mio,
        false));
}

// The client against the local server, with answers limited to 1 MiB.
class ReponseVolumineuse : public ::testing::Test
{
protected:
    ServeurLocal serveur;
    ContexteHttp c{ serveur, {}, LimitesHttp{ 1 * Mio, 1 * Mio } };

    void SetUp() override
    {
        const BilanSync premiere = c.synchroniser();
        ASSERT_TRUE(premiere.complete()) << premiere.messageErreur().toStdString();
    }
};

TEST_F(ReponseVolumineuse, ArreteLaSynchroSansRienPerdreEtLaSuivanteReprend)
{
    const std::optional<QString> curseur = c.meta(QStringLiteral("curseur"));
    ASSERT_TRUE(curseur);
    attendre(c.ecritures.creerClient(QStringLiteral("Neema Volumineuse"), std::nullopt));
    const std::vector<Operation> boite = c.operations();
    serveur.ajouterChangement({ { "entite", "article" },
        { "entite_id", "vol-1" },
        { "action", "upsert" },
        { "donnees", { { "nom", "Article du serveur" }, { "nature", "marchandise" }, { "unite_base", "pièce" } } } });

    // The push's answer never ends: the outbox and the cursor stay as they were.
    serveur.scripter("POST", "sync/push", sansFin());
    BilanSync bilan = c.synchroniser();
    EXPECT_TRUE(bilan.erreurEst<ReponseTropVolumineuse>()) << bilan.messageErreur().toStdString();
    EXPECT_EQ(c.operations(), boite);
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), curseur);

    // Then a pull page's: the push goes through, the page is not applied and the cursor stays.
    serveur.scripter("GET", "sync/pull", sansFin());
    bilan = c.synchroniser();
    EXPECT_TRUE(bilan.erreurEst<ReponseTropVolumineuse>()) << bilan.messageErreur().toStdString();
    EXPECT_EQ(bilan.envoyees(), 1);
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), curseur);
    EXPECT_EQ(c.nombreArticles(QStringLiteral("vol-")), 0);

    // The next run resumes where the last one stopped.
    bilan = c.synchroniser();
    ASSERT_TRUE(bilan.complete()) << bilan.messageErreur().toStdString();
    EXPECT_NE(c.meta(QStringLiteral("curseur")), curseur);
    EXPECT_EQ(c.nombreArticles(QStringLiteral("vol-")), 1);
    const Json etat = serveur.etat();
    int clients = 0;
    for (const auto &[id, client] : etat["client"].items())
        clients += client["nom"] == "Neema Volumineuse" ? 1 : 0;
    EXPECT_EQ(clients, 1);
}

}
