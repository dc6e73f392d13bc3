#include <QTest>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "Factices.h"
#include "donnees/api/ErreurApi.h"
#include "ui/ecrans/accueil/EcranAccueil.h"

namespace
{

// One step of a scenario: what the monitor, the outbox or the clock does, or what must hold by then.
struct Etape {
    enum Genre { Connexion, EnAttente, Avancer, PremierPlan, Appels, Tentative } genre;
    qint64 valeur = 0;
};

struct CasDeclencheur {
    const char *nom;
    std::vector<Etape> etapes;
};

Etape connexion(bool v)
{
    return { Etape::Connexion, v ? 1 : 0 };
}
Etape enAttente(qint64 n)
{
    return { Etape::EnAttente, n };
}
Etape avancer(qint64 ms)
{
    return { Etape::Avancer, ms };
}
Etape premierPlan()
{
    return { Etape::PremierPlan, 0 };
}
Etape appels(qint64 n)
{
    return { Etape::Appels, n };
}
// -1: no attempt recorded; otherwise the attempt's time in milliseconds on the fake clock.
Etape tentative(qint64 ms)
{
    return { Etape::Tentative, ms };
}

class Declencheurs : public ::testing::TestWithParam<CasDeclencheur>
{
};

// The screen is never shown here, so no first frame and no application-state change interfere.
TEST_P(Declencheurs, LancentLaSynchronisationAuBonMoment)
{
    ContexteAccueil c(false);
    EcranAccueil ecran(*c.fournisseurs);
    for (std::size_t i = 0; i < GetParam().etapes.size(); ++i) {
        const Etape &e = GetParam().etapes[i];
        SCOPED_TRACE(testing::Message() << "étape " << i << " à " << c.horloge.ms() << " ms");
        switch (e.genre) {
        case Etape::Connexion:
            c.moniteur->signaler(e.valeur != 0);
            break;
        case Etape::EnAttente:
            c.fournisseurs->enAttenteProvider().publier(e.valeur);
            break;
        case Etape::Avancer:
            c.horloge.avancer(e.valeur);
            break;
        case Etape::PremierPlan:
            ecran.surEtatApplication(Qt::ApplicationActive);
            break;
        case Etape::Appels:
            EXPECT_EQ(c.moteur.appels, e.valeur);
            break;
        case Etape::Tentative:
            if (e.valeur < 0)
                EXPECT_FALSE(ecran.derniereTentative().has_value());
            else
                EXPECT_EQ(ecran.derniereTentative(), c.horloge.maintenant().addMSecs(e.valeur - c.horloge.ms()));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Accueil,
    Declencheurs,
    ::testing::Values(
        CasDeclencheur{ "moniteurMuet",
            { premierPlan(), enAttente(3), avancer(2000), avancer(5 * 60000), appels(0), tentative(-1) } },
        CasDeclencheur{ "horsLigne",
            { connexion(false),
                premierPlan(),
                enAttente(1),
                avancer(2000),
                avancer(5 * 60000),
                appels(0),
                tentative(-1) } },
        CasDeclencheur{ "premierRapportConnecte", { avancer(500), connexion(true), appels(1), tentative(500) } },
        CasDeclencheur{ "retourDeLaConnexion",
            { connexion(false),
                avancer(6 * 60000),
                appels(0),
                connexion(true),
                appels(1),
                connexion(true),
                appels(1),
                connexion(false),
                connexion(true),
                appels(2) } },
        CasDeclencheur{ "retourAuPremierPlan", { connexion(true), premierPlan(), appels(2) } },
        CasDeclencheur{ "hausseAttendDeuxSecondes",
            { connexion(true), appels(1), enAttente(1), avancer(1999), appels(1), avancer(1), appels(2) } },
        CasDeclencheur{
            "premiereValeurDepuisRienEstUneHausse", { connexion(true), enAttente(4), avancer(2000), appels(2) } },
        CasDeclencheur{ "nouvelleHausseRelanceLeDelai",
            { connexion(true),
                enAttente(1),
                avancer(1000),
                enAttente(2),
                avancer(1999),
                appels(1),
                avancer(1),
                appels(2),
                avancer(10000),
                appels(2) } },
        CasDeclencheur{ "baisseNAnnulePasLeDelaiEtNeLanceRien",
            { connexion(true),
                enAttente(3),
                avancer(1000),
                enAttente(2),
                avancer(1000),
                appels(2),
                enAttente(1),
                avancer(10000),
                appels(2) } },
        CasDeclencheur{ "haussePendantHorsLigneNeFaitRien",
            { connexion(false), enAttente(2), avancer(2000), appels(0), tentative(-1) } },
        CasDeclencheur{ "rienEnAttenteEtTentativeDe4min59",
            { avancer(1000),
                connexion(true),
                appels(1),
                avancer(299000),
                appels(1),
                avancer(60000),
                appels(2),
                tentative(360000) } },
        CasDeclencheur{
            "rienEnAttenteEtTentativeDe5min", { connexion(true), avancer(299999), appels(1), avancer(1), appels(2) } },
        CasDeclencheur{ "uneOperationEnAttenteChaqueMinute",
            { connexion(true),
                enAttente(1),
                avancer(2000),
                appels(2),
                avancer(58000),
                appels(3),
                avancer(60000),
                appels(4) } },
        CasDeclencheur{ "ticHorsLigneApresCinqMinutes",
            { connexion(false), enAttente(1), avancer(6 * 60000), appels(0), connexion(true), appels(1) } }),
    [](const auto &info) { return std::string(info.param.nom); });

QCoro::Task<> changerEntreprise(Session *session, nlohmann::ordered_json valeurs)
{
    QCoro::Task<> tache = session->mettreAJourEntreprise(std::move(valeurs));
    co_await std::move(tache);
}

class SynchronisationAccueil : public ::testing::Test
{
protected:
    SynchronisationAccueil()
        : c(false, { { "statut", "en_analyse" } })
    {
    }
    ContexteAccueil c;
};

TEST_F(SynchronisationAccueil, ErreurReseauEtDomaineChangeDonnentUneSecondeSynchronisationDontLeResultatCompte)
{
    EcranAccueil ecran(*c.fournisseurs);
    c.moteur.domaineChange = true;
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())), BilanSync(0, 0, 0) };
    c.moniteur->signaler(true);
    EXPECT_EQ(c.moteur.appels, 2);
    EXPECT_EQ(c.moteur.actualisations, 1);
    EXPECT_EQ(c.fournisseurs->phaseProvider().phase(), Phase::pret);
}

TEST_F(SynchronisationAccueil, ErreurReseauSansChangementDeDomaineNeRelancePas)
{
    EcranAccueil ecran(*c.fournisseurs);
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())),
        BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())) };
    c.moteur.domaineChange = false;
    c.moniteur->signaler(true);
    EXPECT_EQ(c.moteur.appels, 1);
    EXPECT_EQ(c.moteur.actualisations, 1);
    // A second network error after a domain change leads to nothing further either.
    c.moteur.domaineChange = true;
    ecran.surEtatApplication(Qt::ApplicationActive);
    EXPECT_EQ(c.moteur.appels, 3);
    EXPECT_EQ(c.moteur.actualisations, 2);
}

TEST_F(SynchronisationAccueil, AutreErreurNeRafraichitPasLeDomaine)
{
    EcranAccueil ecran(*c.fournisseurs);
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(ErreurServeur(QStringLiteral("x"), 500, {}))) };
    c.moniteur->signaler(true);
    EXPECT_EQ(c.moteur.actualisations, 0);
}

TEST_F(SynchronisationAccueil, AppareilRevoqueRameneALaConnexionSansRafraichir)
{
    EcranAccueil ecran(*c.fournisseurs);
    Session *session = c.session;
    c.moteur.pendant = [session] {
        return session->fermer();
    };
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(AppareilRevoque())) };
    c.moniteur->signaler(true);
    EXPECT_EQ(c.fournisseurs->phaseProvider().phase(), Phase::connexion);
    EXPECT_EQ(c.fournisseurs->motifDeconnexionProvider().valeur(), AppareilRevoque().message());
    EXPECT_EQ(c.fournisseurs->rafraichirProvider().valeur(), 0);
}

TEST_F(SynchronisationAccueil, ChangementDeStatutReleveLeCompteurUneFois)
{
    EcranAccueil ecran(*c.fournisseurs);
    Session *session = c.session;
    c.moteur.pendant = [session] {
        return changerEntreprise(session, { { "statut", "active" } });
    };
    c.moniteur->signaler(true);
    EXPECT_EQ(c.fournisseurs->rafraichirProvider().valeur(), 1);
    // Unchanged status on the next run: no further refresh.
    ecran.surEtatApplication(Qt::ApplicationActive);
    EXPECT_EQ(c.moteur.appels, 2);
    EXPECT_EQ(c.fournisseurs->rafraichirProvider().valeur(), 1);
}

TEST_F(SynchronisationAccueil, ResultatQuiArriveApresLaFermetureNeVaNullePart)
{
    auto ecran = std::make_unique<EcranAccueil>(*c.fournisseurs);
    Session *session = c.session;
    c.moteur.retenir = true;
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(AppareilRevoque())) };
    c.moniteur->signaler(true);
    ASSERT_EQ(c.moteur.appels, 1);
    ::attendre(session->fermer());
    ecran.reset();
    c.moteur.liberer();
    EXPECT_EQ(c.fournisseurs->phaseProvider().phase(), Phase::pret);
    EXPECT_EQ(c.moteur.actualisations, 0);
}

TEST_F(SynchronisationAccueil, DeuxAppelsQuiSeChevauchentRemettentChacunLeResultat)
{
    EcranAccueil ecran(*c.fournisseurs);
    c.moteur.retenir = true;
    c.moteur.domaineChange = false;
    c.moteur.reponses = { BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())),
        BilanSync(0, 0, 0, std::make_exception_ptr(ErreurReseau())) };
    c.moniteur->signaler(true);
    ecran.surEtatApplication(Qt::ApplicationActive);
    EXPECT_EQ(c.moteur.appels, 2);
    c.moteur.liberer();
    EXPECT_EQ(c.moteur.actualisations, 2);
}

TEST_F(SynchronisationAccueil, LesMinuteursMeurentAvecLEcran)
{
    auto ecran = std::make_unique<EcranAccueil>(*c.fournisseurs);
    c.moniteur->signaler(true);
    c.fournisseurs->enAttenteProvider().publier(2);
    ecran.reset();
    c.horloge.avancer(10 * 60000);
    EXPECT_EQ(c.moteur.appels, 1);
}

}
