#include <QFile>

#include <gtest/gtest.h>

#include "ContexteHttp.h"
#include "config.h"
#include "donnees/api/ErreurApi.h"

namespace
{
using Json = nlohmann::ordered_json;

constexpr qint64 Mio = 1024 * 1024;

// An answer that goes on and on, as a broken proxy or server sends it; far past the client's limit.
std::shared_ptr<ServeurLocal::Flux> fluxSansFin(qint64 taille = 256 * Mio)
{
    return std::make_shared<ServeurLocal::Flux>(R"({"changements":[)",
        R"({"entite":"article","entite_id":"x","action":"upsert","donnees":{"nom":"x"}},)",
        taille,
        false);
}
ServeurLocal::Reponse sansFin()
{
    return ServeurLocal::Reponse::enFlux(fluxSansFin());
}

// A line of /proc/self/status, in bytes ("VmHWM": the peak resident size since the last remettrePic()).
qint64 statut(const char *cle)
{
    QFile fichier(QStringLiteral("/proc/self/status"));
    if (!fichier.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixe = QByteArray(cle) + ':';
    for (const QByteArray &ligne : fichier.readAll().split('\n')) {
        if (ligne.startsWith(prefixe))
            return ligne.mid(prefixe.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory in quarantine: there only the bytes sent tell how far the client read.
constexpr bool memoireMesurable = false;
#else
constexpr bool memoireMesurable = true;
#endif

bool remettrePic()
{
    QFile fichier(QStringLiteral("/proc/self/clear_refs"));
    return fichier.open(QIODevice::WriteOnly) && fichier.write("5") == 1;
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

// With the application's own limits, pull answers of 1 and 4 GiB that never end: the run stops with its message, the
// body goes no further than the limit and what the connection holds, the process's memory no further than the limit
// and its buffers, and the next run resumes. The test command also runs this under a 2 GB address-space limit.
class ReponseSansFin : public ::testing::TestWithParam<qint64>
{
};

TEST_P(ReponseSansFin, SArreteALaLimiteSansQueLaMemoireSuiveLeCorps)
{
    ServeurLocal serveur;
    ContexteHttp c{ serveur };
    ASSERT_TRUE(c.synchroniser().complete());
    const std::optional<QString> curseur = c.meta(QStringLiteral("curseur"));
    const auto flux = fluxSansFin(GetParam());
    serveur.scripter("GET", "sync/pull", ServeurLocal::Reponse::enFlux(flux));

    const bool pic = remettrePic();
    const qint64 depart = statut("VmRSS");
    const BilanSync bilan = c.synchroniser();
    const qint64 croissance = statut("VmHWM") - depart;
    EXPECT_TRUE(bilan.erreurEst<ReponseTropVolumineuse>()) << bilan.messageErreur().toStdString();
    EXPECT_TRUE(bilan.messageErreur().startsWith(QStringLiteral("La réponse du serveur est trop volumineuse")));
    EXPECT_LT(flux->envoyes.load(), Config::tailleMaxReponse() + 24 * Mio);
    // The body kept up to the limit (with the room its array grows into) and the reply's buffers.
    if (memoireMesurable && pic && depart > 0) {
        EXPECT_LT(croissance, 2 * Config::tailleMaxReponse() + 32 * Mio) << "peak " << statut("VmHWM");
    }
    std::printf("[   PEAK   ] body of %lld MiB: peak RSS %lld MiB, %lld MiB over the start\n",
        static_cast<long long>(GetParam() / Mio),
        static_cast<long long>(statut("VmHWM") / Mio),
        static_cast<long long>(croissance / Mio));
    EXPECT_EQ(c.meta(QStringLiteral("curseur")), curseur);

    ASSERT_TRUE(c.synchroniser().complete());
}

INSTANTIATE_TEST_SUITE_P(Gio, ReponseSansFin, ::testing::Values(1024 * Mio, 4096 * Mio), [](const auto &info) {
    return std::to_string(info.param / Mio) + "Mio";
});

}
