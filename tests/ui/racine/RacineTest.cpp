/*
 * Exercises the application's phase machine and root widget on a bench that replaces the
 * synchronisation and the domain refresh with scripted coroutines. A test fills the vault, builds
 * the bench and usually a root widget on its providers, then drives the controller, the clock or
 * the session and reads back the phase, the page stack, the texts and the colours. The scripted
 * runs share the bench's fields: flags and errors set beforehand steer a run, and counters tell
 * afterwards how often it was asked for. Keys and overrides must therefore be in place before the
 * providers are made, and the script before the controller call that starts a run.
 */
#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include <QCoro/QCoroFuture>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "BancEcran.h"
#include "HorlogeFactice.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"
#include "donnees/sync/BilanSync.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/coeur/Horloge.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BandeauAnalyse.h"

using namespace std::chrono_literals;

namespace
{

// The bench over stored vault keys, with a first synchronisation the test scripts; the registry is made at once.
struct Banc : BancEcran {
    // Counts runs as they start, so a run that ends with an error counts too.
    int synchros = 0;
    // Handed back inside the result rather than thrown; null means the run succeeded.
    std::exception_ptr erreurSynchro;
    // Makes the run close the session before it returns, so the controller finds it already closed
    // when it handles the result.
    bool fermerALaSynchro = false;
    // Deleted by each synchronisation when set: the screen that asked is gone by the time the run ends.
    std::unique_ptr<QObject> partALaSynchro;
    // Counts the domain refreshes asked for, whatever they answer.
    int actualisations = 0;
    // The answer of the scripted refresh; true is what leads the controller to a second
    // synchronisation in the case that expects two runs.
    bool domaineChange = false;
    // What the first synchronisation brings into the company map, when set.
    std::optional<nlohmann::ordered_json> entrepriseSynchronisee;

    // Without `depart`, the starting phase is derived from the stored keys; with it, the phase is
    // imposed and need not agree with them, as when a test starts in `connexion` over the keys of
    // a full session.
    explicit Banc(const QMap<QString, QString> &stockees, std::optional<Phase> depart = std::nullopt)
    {
        for (auto it = stockees.cbegin(); it != stockees.cend(); ++it)
            coffre().poser(it.key(), it.value());
        // The keys must be in the vault before this load, and the load must end before the phase
        // is derived from the session.
        attendre(session().charger());
        surcharges().phaseDepart = depart ? *depart : attendre(phaseDeDepart(session()));
        connectiviteInitiale(std::nullopt);
        // The lambda only forwards to a static coroutine. A coroutine copies its parameters into
        // its own frame, but a lambda's captures stay in the lambda object, so passing the bench
        // as a parameter keeps a suspended run independent of that object's lifetime.
        surcharges().synchroniser = [this]() -> QCoro::Task<BilanSync> {
            return synchroniser(this);
        };
        surcharges().actualiserDomaine = [this]() -> QCoro::Task<bool> {
            return actualiser(this);
        };
        (void)fournisseurs();
    }

    static QCoro::Task<bool> actualiser(Banc *banc)
    {
        ++banc->actualisations;
        co_return banc->domaineChange;
    }
    // Plays the script in a fixed order: count, delete the asking object, close the session, write
    // the company map, return. The asker is thus gone before the first suspension, and the
    // controller sees the session's final state once the result arrives.
    static QCoro::Task<BilanSync> synchroniser(Banc *banc)
    {
        ++banc->synchros;
        banc->partALaSynchro.reset();
        if (banc->fermerALaSynchro)
            co_await banc->session().fermer();
        if (banc->entrepriseSynchronisee)
            co_await banc->session().mettreAJourEntreprise(*banc->entrepriseSynchronisee);
        // The same exception pointer is returned, so a test can compare it with the one it set.
        co_return BilanSync(0, 0, 0, banc->erreurSynchro);
    }

    ControleurApp &controleur()
    {
        return fournisseurs().phaseProvider();
    }
};

// A page that would close with a text.
class LabelTexte final : public QLabel
{
public:
    using Resultat = QString;
    using QLabel::QLabel;
};

// The vault keys of an open session. The `pin` entry alone decides between the two signed-in
// starting phases: absent gives `creationPin`, present gives `verrouille`.
QMap<QString, QString> ouverte(bool pin)
{
    QMap<QString, QString> cles{ { QStringLiteral("code"), QStringLiteral("demo") },
        { QStringLiteral("jeton"), QStringLiteral("j") },
        { QStringLiteral("prefixe"), QStringLiteral("P1") } };
    if (pin)
        cles.insert(QStringLiteral("pin"), QStringLiteral("c2VsOnNlbA==:Y2xlZg=="));
    return cles;
}

// `cles` goes into the vault as it is; `attendue` is the phase derived from it.
struct CasDepart {
    QMap<QString, QString> cles;
    Phase attendue;
};

class PhaseDepart : public ::testing::TestWithParam<CasDepart>
{
};

// No phase is imposed here, so the derivation itself is under test; the starting value and the
// controller's live phase must agree.
TEST_P(PhaseDepart, SuitLesClesStockees)
{
    Banc banc(GetParam().cles);
    EXPECT_EQ(banc.fournisseurs().phaseDepartProvider(), GetParam().attendue);
    EXPECT_EQ(banc.controleur().phase(), GetParam().attendue);
}

// A code without a token, or a token without a code, is no session and leads to `connexion`, even
// when a PIN is stored.
INSTANTIATE_TEST_SUITE_P(Cas,
    PhaseDepart,
    ::testing::Values(CasDepart{ {}, Phase::connexion },
        CasDepart{ { { QStringLiteral("jeton"), QStringLiteral("j") } }, Phase::connexion },
        CasDepart{ { { QStringLiteral("code"), QStringLiteral("demo") } }, Phase::connexion },
        CasDepart{
            { { QStringLiteral("code"), QStringLiteral("demo") }, { QStringLiteral("pin"), QStringLiteral("x:y") } },
            Phase::connexion },
        CasDepart{ ouverte(false), Phase::creationPin },
        CasDepart{ ouverte(true), Phase::verrouille }));

// With no session supplied, the starting phase still has a value, `connexion`, while reading the
// session throws an error whose text is exactly the provider's name.
TEST(Fournisseurs, SansSessionLaLectureEchoueAvecLeNomDuFournisseur)
{
    Surcharges s;
    s.connectivite = std::make_unique<ConnectiviteFactice>();
    Fournisseurs fournisseurs(std::move(s));
    EXPECT_EQ(fournisseurs.phaseDepartProvider(), Phase::connexion);
    try {
        (void)fournisseurs.sessionProvider();
        // Reached only if the read did not throw; it records a failure and returns from the test,
        // so the handler below plays no part in it.
        FAIL();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "sessionProvider");
    }
}

// The inactivity lock: 600 s locks, 599 s does not, only in `pret`, on the timer and on return to the foreground.
struct CasVerrou {
    Phase phase;
    // How far the bench clock moves after the last noted activity.
    std::chrono::seconds inactivite;
    // True means the application's return to the foreground has to trigger the lock, false the
    // periodic timer.
    bool parPremierPlan;
    Phase attendue;
};

class Verrou : public ::testing::TestWithParam<CasVerrou>
{
};

TEST_P(Verrou, TombeADixMinutesSeulementPret)
{
    const CasVerrou cas = GetParam();
    Banc banc(ouverte(true), cas.phase);
    // Declared after the bench, so the root widget is destroyed before the providers it was built
    // on.
    OrvaneStockApp racine(banc.fournisseurs());
    auto *minuterie = racine.findChild<Minuteur *>(QStringLiteral("minuterieVerrou"));
    ASSERT_NE(minuterie, nullptr);
    EXPECT_TRUE(minuterie->actif());
    // Both branches move the clock by the same inactivity; they differ in where the timer's checks
    // fall relative to the last activity.
    if (cas.parPremierPlan) {
        // Half a period out of step: the timer's last check falls 15 s short of the inactivity.
        banc.horloge().avancer(OrvaneStockApp::intervalleVerrou / 2);
        banc.session().noterActivite();
        banc.horloge().avancer(cas.inactivite);
        // Proves that the timer has not locked yet. With activity at 15 s and the clock at 615 s,
        // the last check was at 600 s and saw 585 s, so a lock after this line comes from the
        // foreground signal.
        EXPECT_EQ(banc.controleur().phase(), cas.phase);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    } else {
        // In step: the timer checks every 30 s while the clock moves.
        banc.session().noterActivite();
        // Activity is noted at 0 s, so for 600 s the last check sees exactly 600 s and locks; for
        // 599 s the last one falls at 570 s and does not.
        banc.horloge().avancer(cas.inactivite);
    }
    EXPECT_EQ(banc.controleur().phase(), cas.attendue);
}

// The phases other than `pret` get 3600 s, six times the limit, and must stay as they are on
// whichever path the case takes.
INSTANTIATE_TEST_SUITE_P(Cas,
    Verrou,
    ::testing::Values(CasVerrou{ Phase::pret, 600s, false, Phase::verrouille },
        CasVerrou{ Phase::pret, 599s, false, Phase::pret },
        CasVerrou{ Phase::pret, 600s, true, Phase::verrouille },
        CasVerrou{ Phase::pret, 599s, true, Phase::pret },
        CasVerrou{ Phase::connexion, 3600s, false, Phase::connexion },
        CasVerrou{ Phase::creationPin, 3600s, true, Phase::creationPin },
        CasVerrou{ Phase::synchroInitiale, 3600s, false, Phase::synchroInitiale },
        CasVerrou{ Phase::verrouille, 3600s, true, Phase::verrouille }));

// Three spans of 599 s, 599 s and 1 s separate the two kinds of input: the click restarts the
// count, the typing does not.
TEST(Verrou, UnAppuiCompteCommeActiviteMaisPasLaFrappe)
{
    Banc banc(ouverte(true), Phase::pret);
    OrvaneStockApp racine(banc.fournisseurs());
    racine.resize(800, 600);
    racine.show();
    banc.session().noterActivite();
    banc.horloge().avancer(599s);
    QTest::mouseClick(racine.navigateur()->pageCourante(), Qt::LeftButton);
    banc.horloge().avancer(599s);
    // By now 1198 s have passed since the activity noted at the start, but 599 s since the click,
    // so staying in `pret` shows that the click counted.
    racine.verifierVerrou();
    EXPECT_EQ(banc.controleur().phase(), Phase::pret);
    QTest::keyClicks(racine.navigateur()->pageCourante(), QStringLiteral("1234"));
    banc.horloge().avancer(1s);
    // The clock stands at 1199 s, 600 s after the click and between the timer checks at 1170 s and
    // 1200 s, so the check is called directly to hit the limit to the second.
    racine.verifierVerrou();
    EXPECT_EQ(banc.controleur().phase(), Phase::verrouille);
}

TEST(Racine, UnChangementDePhaseRetireLesPagesEtFermeLaFeuille)
{
    Banc banc(ouverte(true));
    OrvaneStockApp racine(banc.fournisseurs());
    racine.resize(800, 600);
    racine.show();
    Navigateur *nav = racine.navigateur();
    EXPECT_EQ(nav->premierePage()->objectName(), QStringLiteral("verrouille"));

    // The outer optional tells whether the wait for the page has ended, the inner one whether it
    // closed with a text. Full outside and empty inside means removed without a result.
    std::optional<std::optional<QString>> page;
    std::optional<std::optional<QString>> feuille;
    recevoir(nav->pousser(new LabelTexte(QStringLiteral("page"))), &page);
    recevoir(nav->ouvrirFeuille(new LabelTexte(QStringLiteral("feuille"))), &feuille);
    // The depth counts the first page as well as the pushed one; the sheet is counted apart, among
    // the overlays.
    EXPECT_EQ(nav->profondeur(), 2);
    EXPECT_EQ(nav->superpositionsOuvertes(), 1);

    banc.controleur().deverrouille();
    EXPECT_EQ(nav->profondeur(), 1);
    EXPECT_EQ(nav->superpositionsOuvertes(), 0);
    EXPECT_EQ(nav->premierePage()->objectName(), QStringLiteral("pret"));
    // The stack is already cleared, but the results may arrive on a later turn of the event loop;
    // this must be an assertion that stops, since the next lines dereference both optionals.
    ASSERT_TRUE(attendreQue([&] { return page.has_value() && feuille.has_value(); }));
    EXPECT_FALSE(page->has_value());
    EXPECT_FALSE(feuille->has_value());

    // The same phase again notifies nobody and closes nothing.
    nav->pousser(new QLabel(QStringLiteral("encore")));
    banc.controleur().deverrouille();
    EXPECT_EQ(nav->profondeur(), 2);
}

// Three outcomes of creating a PIN: a network failure still opens the home, a revoked device whose
// session was closed goes back to login with the reason, and a failed vault write changes nothing.
TEST(Controleur, PinCreeMeneAPretOuAConnexionAvecLeMotif)
{
    {
        Banc banc(ouverte(false));
        banc.erreurSynchro = std::make_exception_ptr(ErreurReseau());
        ::attendre(banc.controleur().pinCree(QStringLiteral("0123")));
        EXPECT_EQ(banc.synchros, 1);
        EXPECT_EQ(banc.controleur().phase(), Phase::pret);
        EXPECT_TRUE(banc.coffre().valeurs().contains(QStringLiteral("pin")));
        // The PIN has just been chosen, so the session is not left waiting to be unlocked,
        // although a PIN is now stored.
        EXPECT_FALSE(banc.session().doitDeverrouiller());
    }
    {
        Banc banc(ouverte(false));
        banc.fermerALaSynchro = true;
        banc.erreurSynchro = std::make_exception_ptr(AppareilRevoque());
        QList<Phase> vues;
        QObject::connect(
            &banc.controleur(), &ControleurApp::phaseChangee, &banc.controleur(), [&](Phase p) { vues << p; });
        ::attendre(banc.controleur().pinCree(QStringLiteral("0123")));
        // The full list of phases matters, not just the last one: `pret` must not appear even
        // briefly when the session was closed during the run.
        EXPECT_EQ(vues, (QList<Phase>{ Phase::synchroInitiale, Phase::connexion }));
        EXPECT_EQ(banc.fournisseurs().motifDeconnexionProvider().valeur(), AppareilRevoque().message());
    }
    {
        Banc banc(ouverte(false));
        // The vault refuses to write this key, so the error leaves `pinCree` before the phase
        // moves and before any synchronisation starts.
        banc.coffre().echouerSur(QStringLiteral("ecrire:pin"));
        EXPECT_THROW(attendre(banc.controleur().pinCree(QStringLiteral("0123"))), ErreurCoffre);
        EXPECT_EQ(banc.controleur().phase(), Phase::creationPin);
        EXPECT_EQ(banc.synchros, 0);
    }
}

// The deciding fact is whether the session is closed, not which error came in: the membership
// error leaves `pret` alone while the session is open, and an unrelated error leads to `connexion`
// once it is closed.
TEST(Controleur, ApresSynchroNAgitQueSurUneSessionFermee)
{
    Banc banc(ouverte(true), Phase::pret);
    // An older reason is planted so that its clearing further down can be seen.
    banc.fournisseurs().motifDeconnexionProvider().definir(QStringLiteral("ancien motif"));
    banc.controleur().apresSynchro(std::make_exception_ptr(NonMembre()));
    EXPECT_EQ(banc.controleur().phase(), Phase::pret);

    ::attendre(banc.session().fermer());
    // An error that is no server error gives no reason, and clears the older one.
    banc.controleur().apresSynchro(std::make_exception_ptr(std::runtime_error("autre")));
    EXPECT_EQ(banc.controleur().phase(), Phase::connexion);
    EXPECT_EQ(banc.fournisseurs().motifDeconnexionProvider().valeur(), std::nullopt);
    // A synchronisation result whose error is a server error gives its message.
    banc.controleur().apresSynchro(BilanSync(0, 0, 0, std::make_exception_ptr(AppareilRevoque())));
    // The phase was already `connexion`; the reason is replaced all the same.
    EXPECT_EQ(banc.fournisseurs().motifDeconnexionProvider().valeur(), AppareilRevoque().message());
}

// A synchronisation a screen asks for: its result reaches the phase machine, except when it was asked for by a screen
// that is gone by then; only such a tied run (the home screen's) refreshes the domain after a network failure.
struct CasSynchro {
    // Becomes part of the test's name, so it must be unique among the cases and hold nothing but
    // letters, digits or underscores.
    const char *nom;
    // `aucun` passes a null pointer from the start, `present` an object that outlives the run,
    // `parti` one that is deleted during it.
    enum Demandeur { aucun, present, parti } demandeur;
    bool revoque; // the run closes the session (a revoked device), else it fails on the network
    int synchros;
    int actualisations;
    Phase phase;
};

class SynchroDemandee : public ::testing::TestWithParam<CasSynchro>
{
};

// The pointer is null after the run both for `aucun` and for `parti`, yet the outcomes differ: the
// first reaches `connexion` on a revoked device, the second stays in `pret`. The controller must
// therefore tell a request that was never tied from one whose screen has gone.
TEST_P(SynchroDemandee, RemetLeResultatALaMachineDesPhases)
{
    const CasSynchro &cas = GetParam();
    Banc banc(ouverte(true), Phase::pret);
    banc.fermerALaSynchro = cas.revoque;
    banc.erreurSynchro =
        cas.revoque ? std::make_exception_ptr(AppareilRevoque()) : std::make_exception_ptr(ErreurReseau());
    // Set for all the cases, so a count of 0 refreshes shows that none was asked for, not that the
    // domain was unchanged.
    banc.domaineChange = true;
    QObject present;
    QPointer<QObject> demandeur;
    if (cas.demandeur == CasSynchro::present)
        demandeur = &present;
    // The bench owns this object and deletes it as the run starts, which turns `demandeur` null
    // while the controller is still waiting.
    if (cas.demandeur == CasSynchro::parti) {
        banc.partALaSynchro = std::make_unique<QObject>();
        demandeur = banc.partALaSynchro.get();
    }
    const BilanSync bilan = ::attendre(banc.controleur().synchroniser(demandeur));
    // Compares pointers to the exception, so it must be the very object the script supplied, not
    // an equal copy.
    EXPECT_EQ(bilan.erreur(), banc.erreurSynchro);
    EXPECT_EQ(banc.synchros, cas.synchros);
    EXPECT_EQ(banc.actualisations, cas.actualisations);
    EXPECT_EQ(banc.controleur().phase(), cas.phase);
    // A reason is expected only along with `connexion`. When the screen has gone, the session is
    // closed but neither the phase nor the reason moves.
    EXPECT_EQ(banc.fournisseurs().motifDeconnexionProvider().valeur(),
        cas.phase == Phase::connexion ? std::optional<QString>(AppareilRevoque().message()) : std::nullopt);
}

// The case with two runs goes: first run fails on the network, the refresh answers that the domain
// changed, the second run fails the same way, and the phase remains `pret`.
INSTANTIATE_TEST_SUITE_P(Cas,
    SynchroDemandee,
    ::testing::Values(CasSynchro{ "actionQuiFermeLaSession", CasSynchro::aucun, true, 1, 0, Phase::connexion },
        CasSynchro{ "ecranPartiAvantLaFin", CasSynchro::parti, true, 1, 0, Phase::pret },
        CasSynchro{ "actionSansReseau", CasSynchro::aucun, false, 1, 0, Phase::pret },
        CasSynchro{ "accueilSansReseauApresChangementDeDomaine", CasSynchro::present, false, 2, 1, Phase::pret },
        CasSynchro{ "accueilPartiSansReseau", CasSynchro::parti, false, 1, 0, Phase::pret }),
    [](const auto &info) { return std::string(info.param.nom); });

// Sign-out has to clear the vault before the phase changes: if deleting the token fails, the error
// reaches the caller and the phase stays put.
TEST(Controleur, DeconnecterFermeLaSessionPuisConnexion)
{
    Banc banc(ouverte(true), Phase::verrouille);
    banc.coffre().echouerSur(QStringLiteral("supprimer:jeton"));
    EXPECT_THROW(attendre(banc.controleur().deconnecter()), ErreurCoffre);
    EXPECT_EQ(banc.controleur().phase(), Phase::verrouille);
    // With the failure lifted, the same call must succeed, so the failed attempt has left a state
    // from which sign-out can be tried again.
    banc.coffre().retirerEchec(QStringLiteral("supprimer:jeton"));
    ::attendre(banc.controleur().deconnecter());
    EXPECT_EQ(banc.controleur().phase(), Phase::connexion);
    EXPECT_FALSE(banc.coffre().valeurs().contains(QStringLiteral("pin")));
}

// `utilisateur` is the JSON text stored in the vault for the user, `langue` the locale expected
// from it.
struct CasApparence {
    const char *utilisateur;
    const char *langue;
};

class Langue : public ::testing::TestWithParam<CasApparence>
{
};

TEST_P(Langue, SuitLaCarteUtilisateur)
{
    auto cles = ouverte(true);
    cles.insert(QStringLiteral("utilisateur"), QString::fromUtf8(GetParam().utilisateur));
    Banc banc(cles);
    OrvaneStockApp racine(banc.fournisseurs());
    EXPECT_EQ(racine.porteeL()->l().nomLocale(), QString::fromLatin1(GetParam().langue));
}

// French is the fallback for an unsupported code, a value that is not a string and a missing key.
// The match is case-sensitive, so `EN` falls back as well.
INSTANTIATE_TEST_SUITE_P(Cas,
    Langue,
    ::testing::Values(CasApparence{ R"({"langue":"en"})", "en" },
        CasApparence{ R"({"langue":"sw"})", "sw" },
        CasApparence{ R"({"langue":"fr"})", "fr" },
        CasApparence{ R"({"langue":"de"})", "fr" },
        CasApparence{ R"({"langue":12})", "fr" },
        CasApparence{ R"({"langue":"EN"})", "fr" },
        CasApparence{ R"({})", "fr" }));

TEST(Racine, UnChangementDeLangueReetiquetteSansPerdreLEtat)
{
    Banc banc(ouverte(true));
    OrvaneStockApp racine(banc.fournisseurs());
    racine.resize(800, 600);
    racine.show();
    auto *nav = racine.navigateur();
    // Kept to compare addresses later: a rebuilt page would look alike but be another widget.
    QWidget *premiere = nav->premierePage();
    auto *bandeau = new BandeauAnalyse;
    nav->pousser(bandeau);
    auto *titre = bandeau->findChild<QLabel *>(QStringLiteral("titre"));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->text(), QStringLiteral("Votre entreprise est en cours d'analyse."));

    ::attendre(banc.session().mettreAJourUtilisateur({ { "langue", "en" } }));
    // Adding one gives a fresh value for each of the two refreshes in this test.
    banc.fournisseurs().rafraichirProvider().definir(banc.fournisseurs().rafraichirProvider().valeur() + 1);
    EXPECT_EQ(racine.porteeL()->l().nomLocale(), QStringLiteral("en"));
    // Read through the label found before the change, so the text must be replaced in place.
    EXPECT_EQ(titre->text(), QStringLiteral("Your business is under review."));
    // Same screens, same stack: only the texts changed.
    EXPECT_EQ(nav->premierePage(), premiere);
    EXPECT_EQ(nav->pageCourante(), bandeau);
    EXPECT_EQ(nav->profondeur(), 2);

    ::attendre(banc.session().mettreAJourUtilisateur({ { "langue", "sw" } }));
    banc.fournisseurs().rafraichirProvider().definir(banc.fournisseurs().rafraichirProvider().valeur() + 1);
    EXPECT_EQ(titre->text(), QStringLiteral("Biashara yako inakaguliwa."));
}

// The login page's language lasts until someone logs in: from the next phase on, the user's language and theme and
// the company's colours show without any refresh, and colours brought by the first synchronisation with the home.
TEST(Racine, ChaquePhaseMontreLaLangueEtLesCouleursDeLaSession)
{
    // An empty vault holds no session, so the derived phase is `connexion`.
    Banc banc(QMap<QString, QString>{});
    OrvaneStockApp racine(banc.fournisseurs());
    ASSERT_EQ(banc.controleur().phase(), Phase::connexion);
    // As the login page's language chooser does: the signed-out map, then a refresh.
    ::attendre(banc.session().mettreAJourUtilisateur({ { "langue", "en" } }));
    banc.fournisseurs().rafraichirProvider().definir(1);
    ASSERT_EQ(racine.porteeL()->l().nomLocale(), QStringLiteral("en"));
    ASSERT_FALSE(racine.themeSombre());

    // The answer differs from the current state in language (`fr` against `en`) and theme (dark
    // against light), so each change is visible after the login.
    const auto reponse = nlohmann::ordered_json::parse(R"({"token":"j","prefixe":"P1",
        "utilisateur":{"id":"u1","langue":"fr","theme":"sombre"},
        "entreprise":{"nom":"Demo","theme":{"couleurs":["#0F766E"]}}})");
    ::attendre(banc.session().ouvrir(QStringLiteral("demo"), reponse));
    // No refresh follows the opening of the session: the phase change alone must make the root
    // widget read the language, theme and colours again.
    banc.controleur().connecte();
    EXPECT_EQ(racine.porteeL()->l().nomLocale(), QStringLiteral("fr"));
    EXPECT_TRUE(racine.themeSombre());
    EXPECT_EQ(racine.theme().primaire, QColor(0x0F, 0x76, 0x6E));
    EXPECT_EQ(qApp->palette().color(QPalette::Highlight), QColor(0x0F, 0x76, 0x6E));

    // Set before `pinCree`, whose synchronisation writes it into the session. The first colour
    // becomes the primary one, the second the secondary one.
    banc.entrepriseSynchronisee = nlohmann::ordered_json::parse(R"({"theme":{"couleurs":["#B45309","#1E3A8A"]}})");
    ::attendre(banc.controleur().pinCree(QStringLiteral("0123")));
    ASSERT_EQ(banc.controleur().phase(), Phase::pret);
    EXPECT_EQ(racine.theme().primaire, QColor(0xB4, 0x53, 0x09));
    // The theme is checked in three places, the root widget, the current theme and the application
    // palette, which must not drift apart.
    EXPECT_EQ(themeCourant().secondaire, QColor(0x1E, 0x3A, 0x8A));
    EXPECT_EQ(qApp->palette().color(QPalette::Highlight), QColor(0xB4, 0x53, 0x09));
    EXPECT_EQ(racine.porteeL()->l().nomLocale(), QStringLiteral("fr"));
}

TEST(Racine, CouleursEtApparenceDeLaSession)
{
    auto cles = ouverte(true);
    // The second entry is not a colour; it must not spoil the valid first one, which still becomes
    // the primary colour.
    cles.insert(QStringLiteral("entreprise"), QStringLiteral(R"({"theme":{"couleurs":["#FDE68A","pas"]}})"));
    cles.insert(QStringLiteral("utilisateur"), QStringLiteral(R"({"theme":"sombre"})"));
    Banc banc(cles);
    OrvaneStockApp racine(banc.fournisseurs());
    EXPECT_TRUE(racine.themeSombre());
    EXPECT_EQ(racine.theme().primaire, QColor(0xFD, 0xE6, 0x8A));
    // On a primary colour as light as this one, the text drawn over it has to be black.
    EXPECT_EQ(racine.theme().surPrimaire, QColor(Qt::black));

    ::attendre(banc.session().mettreAJourUtilisateur({ { "theme", "clair" } }));
    ::attendre(banc.session().mettreAJourEntreprise({ { "theme", "rouge" } }));
    banc.fournisseurs().rafraichirProvider().definir(1);
    EXPECT_FALSE(racine.themeSombre());
    // The company's `theme` is now a plain string where an object with colours is expected, so the
    // default primary colour returns instead of the former one or an error.
    EXPECT_EQ(racine.theme().primaire, QColor(0x25, 0x63, 0xEB));
    EXPECT_EQ(racine.windowTitle(), QStringLiteral("Zendaro"));
}

}
