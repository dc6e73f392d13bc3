/*
 * Drives the registry's providers and checks what a screen would read from them. Settings rows and
 * queued operations are written through the same Base the providers query, then the event loop
 * runs until the expected value shows; connectivity and sharing go through fakes. A provider's
 * value is an optional, so the agency and the rate nest a second one to tell "loaded, but none"
 * from "no value yet". The last test builds its own bench on a transport that throws and goes from
 * PIN creation to the ready phase. In both setups the overrides are filled in before the registry
 * is first requested.
 */
#include "ui/etat/Fournisseurs.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "BaseTemporaire.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/api/TransportHttp.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "plateforme/gui/PartageFactice.h"

namespace
{

// The bench's registry over its temporary database, a connectivity monitor that has not answered yet and a share
// target in a temporary folder; the test writes rows through the same Base.
class Fournisseurs_ : public TestEcran
{
protected:
    Fournisseurs_()
    {
        // With no initial answer, connecteProvider stays in its loading state until a test calls
        // signaler or echouer.
        connectiviteInitiale(std::nullopt);
        moniteur = &connectivite();
        surcharges().partage = std::make_unique<PartageFactice>(m_partages.path());
        // The suffix after the plus sign is there to be dropped: versionTexteProvider is expected
        // to give "1.7.4".
        surcharges().versionProduit = QStringLiteral("1.7.4+13");
        surcharges().phaseDepart = std::nullopt;
        // Made now, so that it hears the monitor from the start.
        (void)fournisseurs();
    }

    // Runs the event loop for up to five seconds until loading ends. It says nothing about the
    // value, which the caller still has to check. A timeout leaves this helper only: ASSERT_TRUE
    // returns from the function it stands in, so the calling test goes on with the failure
    // recorded.
    template <typename T> void attendreValeur(FournisseurVivant<T> &f)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.enChargement(); }, 5000));
    }

    // The leading :: is required: inside the fixture the member template attendre hides the free
    // function of that name, which waits for a task.
    void ecrire(const char *cle, const QString &valeur)
    {
        ::attendre(base().ecrireMeta(QString::fromLatin1(cle), valeur));
    }

    // Waits until the provider shows `attendu` (live queries re-run after each commit).
    template <typename T> bool attendre(FournisseurVivant<T> &f, const T &attendu)
    {
        // The expectation is wrapped so that a provider without a value never matches. For the
        // agency T is itself an optional, and the wrapped form then means "loaded, with this inner
        // value", even when that inner value is empty.
        return QTest::qWaitFor([&] { return f.valeur() == std::optional<T>(attendu); }, 5000);
    }

    // The folder and its files go away with the fixture, so shared files have to be read back
    // within the test.
    QTemporaryDir m_partages;
    // Not owned; it points to the bench's own monitor.
    ConnectiviteFactice *moniteur = nullptr;
};

// An empty database must give loaded, empty values rather than endless loading. Each provider is
// waited for separately, since one finishing its query says nothing about the others.
TEST_F(Fournisseurs_, AvantLaPremiereSynchronisationToutEstVide)
{
    attendreValeur(fournisseurs().droitsProvider());
    attendreValeur(fournisseurs().tauxLocalProvider());
    attendreValeur(fournisseurs().agencesProvider());
    attendreValeur(fournisseurs().agenceCouranteProvider());
    attendreValeur(fournisseurs().enAttenteProvider());
    EXPECT_EQ(fournisseurs().droitsProvider().valeur(), QSet<QString>());
    // The outer optional says that the query has answered, the inner one that no rate is stored.
    EXPECT_EQ(fournisseurs().tauxLocalProvider().valeur().value().has_value(), false);
    EXPECT_EQ(fournisseurs().agencesProvider().valeur(), QList<AgenceResumee>());
    // Two levels are checked apart: the outer must be set, or the dereference on the next line
    // would be undefined, and the inner must be empty because there is no agency to choose.
    ASSERT_TRUE(fournisseurs().agenceCouranteProvider().valeur().has_value());
    EXPECT_EQ(*fournisseurs().agenceCouranteProvider().valeur(), std::nullopt);
    EXPECT_EQ(fournisseurs().enAttenteProvider().valeur(), 0);
    EXPECT_EQ(fournisseurs().versionTexteProvider(), QStringLiteral("1.7.4"));
    // The connectivity monitor has not answered: neither online nor offline.
    EXPECT_TRUE(fournisseurs().connecteProvider().enChargement());
}

TEST_F(Fournisseurs_, SuiventLeursLignesMeta)
{
    ecrire("droits", QStringLiteral(R"(["acheter","ajuster_stock"])"));
    EXPECT_TRUE(attendre(fournisseurs().droitsProvider(), QSet<QString>{ u"acheter"_qs, u"ajuster_stock"_qs }));

    // The rate is a JSON number here and a JSON string in the later write; both forms must be
    // read. 2800.5 has to come out equal to the Decimal parsed from the same digits.
    ecrire("taux", QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":2800.5})"));
    // The provider may still show "loaded, no rate" from before the write, so the wait needs both
    // levels set. That also makes the double dereference below valid.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto v = fournisseurs().tauxLocalProvider().valeur();
        return v && *v;
    }));
    const TauxLocal taux = **fournisseurs().tauxLocalProvider().valeur();
    EXPECT_EQ(taux.taux.deviseBase(), QStringLiteral("USD"));
    EXPECT_EQ(taux.taux.taux(), *Decimal::lire(u"2800.5"));
    EXPECT_FALSE(taux.saisiLe.has_value());

    ecrire("taux",
        QStringLiteral(
            R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2900","saisi_le":"2026-03-01T08:30:00Z"})"));
    // Waiting for a rate alone would succeed at once on the previous one. The entry time exists
    // only in the second row, so it tells the two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto v = fournisseurs().tauxLocalProvider().valeur();
        return v && *v && (*v)->saisiLe.has_value();
    }));
    EXPECT_EQ((*fournisseurs().tauxLocalProvider().valeur())->saisiLe->toUTC(),
        QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
}

TEST_F(Fournisseurs_, AgenceCouranteRetombeSurLaPremiereSansEcrire)
{
    // The stored choice "a-partie" is in no list written here, so the first agency, a1, must stand
    // in for it.
    ecrire("agence_courante", QStringLiteral("a-partie"));
    ecrire("agences", QStringLiteral(R"([{"id":"a1","nom":"Centre"},{"id":"a2","nom":"Port"}])"));
    EXPECT_TRUE(attendre(fournisseurs().agenceCouranteProvider(), std::optional<QString>(u"a1"_qs)));
    // Reading the row back shows that the fallback is worked out on reading and that the user's
    // choice is left as it was.
    EXPECT_EQ(::attendre(base().lireMeta(QStringLiteral("agence_courante"))), u"a-partie"_qs);

    ecrire("agence_courante", QStringLiteral("a2"));
    EXPECT_TRUE(attendre(fournisseurs().agenceCouranteProvider(), std::optional<QString>(u"a2"_qs)));
    EXPECT_EQ(fournisseurs().agencesProvider().valeur()->size(), 2);

    // The latest agencies drop a2: the first one becomes current, the stored choice stays.
    ecrire("agences", QStringLiteral(R"([{"id":"a3","nom":"Marché"}])"));
    EXPECT_TRUE(attendre(fournisseurs().agenceCouranteProvider(), std::optional<QString>(u"a3"_qs)));
    EXPECT_EQ(::attendre(base().lireMeta(QStringLiteral("agence_courante"))), u"a2"_qs);
}

// Every state the current agency shows, from now on.
struct EtatsVus {
    // Outer empty: no value shown. Inner empty: no agency. The test rejects both.
    QList<std::optional<std::optional<QString>>> etats;
    int changements = 0;
};

// A settings write re-publishes the agencies. Whether they stay the same (a sale's numbering, a rate) or change,
// the current agency goes straight from its last value to the next one: a screen never sees "no agency" or
// "loading" in between, which would make it drop its work and start it again.
TEST_F(Fournisseurs_, AgenceCouranteGardeSaValeurPendantQuElleSeRecharge)
{
    ecrire("agences", QStringLiteral(R"([{"id":"a1","nom":"Centre"},{"id":"a2","nom":"Port"}])"));
    ecrire("agence_courante", QStringLiteral("a2"));
    // The watching below must start from a settled a2; otherwise the first load would be recorded
    // among the states.
    ASSERT_TRUE(attendre(fournisseurs().agenceCouranteProvider(), std::optional<QString>(u"a2"_qs)));

    struct Cas {
        const char *cle;
        const char *valeur;
        const char *attendue;
    };
    // The cases run in order on one database: an unrelated key, the same list rewritten, then a
    // list without a2. The last has to stay last, because it moves the current agency to a3 while
    // the others expect a2.
    for (const Cas &cas : { Cas{ "numero_vente", "7", "a2" },
             Cas{ "agences", R"([{"id":"a1","nom":"Centre"},{"id":"a2","nom":"Port"}])", "a2" },
             Cas{ "agences", R"([{"id":"a3","nom":"Marché"}])", "a3" } }) {
        SCOPED_TRACE(cas.cle);
        auto &agence = fournisseurs().agenceCouranteProvider();
        // Shared with the lambda, so the record lives as long as the connection that fills it.
        auto vus = std::make_shared<EtatsVus>();
        const auto connexion = QObject::connect(&agence, &SignalChangement::change, [vus, &agence] {
            vus->etats.append(agence.valeur());
            ++vus->changements;
        });
        // Counts the agencies' own notifications, to prove that their query really ran again.
        // Without it the test could pass before any reload had taken place.
        int agencesPubliees = 0;
        const auto suivi = QObject::connect(
            &fournisseurs().agencesProvider(), &SignalChangement::change, [&agencesPubliees] { ++agencesPubliees; });
        ecrire(cas.cle, QString::fromUtf8(cas.valeur));
        // The agencies' query answers again, then the current agency's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return agencesPubliees > 0 && vus->changements > 0; }, 5000));
        EXPECT_TRUE(attendre(agence, std::optional<QString>(QString::fromLatin1(cas.attendue))));
        // Both connections end with the iteration: the second lambda holds a reference to
        // agencesPubliees, which goes out of scope here, and the next case must start with its own
        // record.
        QObject::disconnect(connexion);
        QObject::disconnect(suivi);
        for (const auto &etat : std::as_const(vus->etats))
            EXPECT_TRUE(etat.has_value() && etat->has_value()) << "loading or no agency seen";
    }
}

struct CasIlllisible {
    const char *cle;
    const char *valeur;
};

// The fixture already derives from a GoogleTest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LigneIllisible : public Fournisseurs_, public ::testing::WithParamInterface<CasIlllisible>
{
};

TEST_P(LigneIllisible, MetLeFournisseurEnErreurJusquAUneLigneLisible)
{
    ecrire(GetParam().cle, QString::fromUtf8(GetParam().valeur));
    const QString cle = QString::fromLatin1(GetParam().cle);
    // Any key other than the two named ones is taken to mean the agencies, so a case with a new
    // key needs its own branch.
    auto enErreur = [&] {
        if (cle == u"droits")
            return fournisseurs().droitsProvider().enErreur();
        if (cle == u"taux")
            return fournisseurs().tauxLocalProvider().enErreur();
        return fournisseurs().agencesProvider().enErreur();
    };
    ASSERT_TRUE(QTest::qWaitFor(enErreur, 5000));
    // Readers that take the value see none.
    EXPECT_FALSE(fournisseurs().droitsProvider().enErreur() && fournisseurs().droitsProvider().valeur().has_value());
    // An empty JSON list is readable for both rights and agencies, while the rate needs an object
    // with both currencies and a number.
    ecrire(GetParam().cle,
        cle == u"taux" ? u"{\"devise_base\":\"USD\",\"devise_cotee\":\"CDF\",\"taux\":\"1\"}"_qs : u"[]"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enErreur(); }, 5000));
}

// The rows fail at different depths: text that is not JSON, an object where a list is expected, an
// element or id of the wrong type, a missing base currency, and a rate that is no number. One bad
// element spoils its whole row: ["acheter", 3] must not yield "acheter" alone.
INSTANTIATE_TEST_SUITE_P(Cas,
    LigneIllisible,
    ::testing::Values(CasIlllisible{ "droits", "pas du json" },
        CasIlllisible{ "droits", R"(["acheter", 3])" },
        CasIlllisible{ "droits", R"({"acheter":true})" },
        CasIlllisible{ "taux", R"({"devise_cotee":"CDF","taux":"2800"})" },
        CasIlllisible{ "taux", R"({"devise_base":"USD","devise_cotee":"CDF","taux":"deux"})" },
        CasIlllisible{ "taux", R"({"devise_base":"USD","devise_cotee":"CDF","taux":true})" },
        CasIlllisible{ "agences", R"([{"id":1,"nom":"Centre"}])" },
        CasIlllisible{ "agences", R"({"id":"a1"})" }));

TEST_F(Fournisseurs_, OperationsEnAttenteMonteEtDescend)
{
    attendreValeur(fournisseurs().enAttenteProvider());
    auto ajouter = [&](const char *id, const char *statut) {
        QCoro::waitFor(base().inserer(base().operations(),
            Changement<Operation>()
                .avec(&Operation::id, QString::fromLatin1(id))
                .avec(&Operation::type, QStringLiteral("vente.creer"))
                .avec(&Operation::payload, QStringLiteral("{}"))
                .avec(&Operation::creeLe, QDateTime::currentDateTime())
                .avec(&Operation::statut, QString::fromLatin1(statut))));
    };
    ajouter("op1", "en_attente");
    EXPECT_TRUE(attendre(fournisseurs().enAttenteProvider(), qint64(1)));
    ajouter("op2", "en_attente");
    ajouter("op3", "envoyee");
    // The count may already be 2 after op2, before op3 is taken into account. The final wait
    // settles it: with op1 gone only op2 is pending, giving 1, whereas counting the sent op3 would
    // leave 2 and time out.
    EXPECT_TRUE(attendre(fournisseurs().enAttenteProvider(), qint64(2)));
    const auto &o = base().operations();
    QCoro::waitFor(base().supprimer(o, o.col(&Operation::id).egal(QStringLiteral("op1"))));
    EXPECT_TRUE(attendre(fournisseurs().enAttenteProvider(), qint64(1)));
}

TEST_F(Fournisseurs_, ConnecteSuitLeMoniteur)
{
    // No wait here: the provider must have followed by the time signaler returns.
    moniteur->signaler(false);
    EXPECT_EQ(fournisseurs().connecteProvider().valeur(), false);
    moniteur->signaler(true);
    EXPECT_EQ(fournisseurs().connecteProvider().valeur(), true);
    moniteur->echouer(QStringLiteral("pas de moniteur"));
    EXPECT_TRUE(fournisseurs().connecteProvider().enErreur());
}

TEST_F(Fournisseurs_, PartagerFichierRemplaceEtGardeLeNomSeul)
{
    // The cast holds because the fixture's constructor installed a PartageFactice.
    auto &partage = static_cast<PartageFactice &>(fournisseurs().partage());
    ::attendre(
        fournisseurs().partagerFichier("un", QStringLiteral("mouvements.pdf"), QStringLiteral("application/pdf")));
    ::attendre(
        fournisseurs().partagerFichier("deux", QStringLiteral("mouvements.pdf"), QStringLiteral("application/pdf")));
    ASSERT_EQ(partage.appels().size(), 2);
    // Both shares used one file name, so the path of the last call must hold "deux" alone, neither
    // the first content nor the two joined.
    QFile fichier(partage.appels().last().chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), QByteArray("deux"));
    EXPECT_EQ(partage.appels().last().sujet, QStringLiteral("mouvements.pdf"));
    EXPECT_EQ(partage.appels().last().mime, QStringLiteral("application/pdf"));

    // A name with folders cannot write outside the temporary folder.
    ::attendre(
        fournisseurs().partagerFichier("x", QStringLiteral("../../etc/evil.pdf"), QStringLiteral("application/pdf")));
    // From "../../etc/evil.pdf" only the last component may survive, placed directly in the
    // temporary folder.
    EXPECT_EQ(QFileInfo(partage.appels().last().chemin).dir(), QDir(partage.dossierTemporaire()));
    EXPECT_EQ(QFileInfo(partage.appels().last().chemin).fileName(), QStringLiteral("evil.pdf"));
}

}

namespace
{

// Every request fails as a lost connection does.
class TransportCoupe final : public TransportHttp
{
public:
    // Not owned. The transport is moved into the bench, so this pointer is how the test still sees
    // the count.
    int *appels;
    explicit TransportCoupe(int *compteur)
        : appels(compteur)
    {
    }
    QCoro::Task<ReponseHttp> envoyer(RequeteHttp) override
    {
        ++*appels;
        throw ErreurReseau();
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself instead of being carried by the task to whoever awaits it.
        co_return ReponseHttp{};
    }
};

TEST(Services, LaPremiereSynchronisationPasseParLeMoteurEtMeneAPretSansReseau)
{
    BancEcran banc;
    int appels = 0;
    // The vault is filled before the session loads, so that the session finds these entries.
    banc.coffre().poser(QStringLiteral("code"), QStringLiteral("demo"));
    banc.coffre().poser(QStringLiteral("jeton"), QStringLiteral("j"));
    banc.coffre().poser(QStringLiteral("prefixe"), QStringLiteral("P1"));
    ::attendre(banc.session().charger());
    banc.surcharges().phaseDepart = Phase::creationPin;
    banc.surcharges().transport = std::make_unique<TransportCoupe>(&appels);
    banc.connectiviteInitiale(std::nullopt);
    Fournisseurs &fournisseurs = banc.fournisseurs();

    ::attendre(fournisseurs.phaseProvider().pinCree(QStringLiteral("4321")));
    // A lower bound, since the number of requests does not matter here: one attempt shows that the
    // engine was asked, and the ready phase below shows that its failure did not block the user.
    EXPECT_GE(appels, 1);
    EXPECT_EQ(fournisseurs.phaseProvider().phase(), Phase::pret);
    // Equal addresses mean that repeated calls hand out one engine and one API client rather than
    // new ones.
    EXPECT_EQ(&fournisseurs.moteurProvider(), &fournisseurs.moteurProvider());
    EXPECT_EQ(&fournisseurs.apiProvider(), &fournisseurs.apiProvider());
}

}
