/*
 * Runs complete logins through ServiceConnexion against a local server and a temporary store. Each
 * row gives what is typed and what the device already holds, then the test compares the outcome
 * with its visible effects: requests received, session open or closed, server domain in use and
 * identifier remembered. The fixture points the shared Config at the local server before the login
 * and puts it back afterwards, so rows do not influence one another.
 */
#include "donnees/ServiceConnexion.h"

#include <ostream>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "BaseTemporaire.h"
#include "ServeurLocal.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"

using namespace Qt::StringLiterals;

namespace
{

using Etat = IssueConnexion::Etat;
using Motif = RefusConnexion::Motif;
using D = ServeurLocal::Demo;

// What is typed, what the device holds before, and what the login comes to.
struct CasLogin {
    const char *nom;
    QString code;
    QString identifiant;
    QString motDePasse;
    bool seSouvenir;
    std::optional<QString> entrepriseStockee;
    std::optional<QString> utilisateurStocke;
    int enAttente; // operations still to send
    Etat etat;
    // Set only in rows that end in Etat::refusee; the other outcomes must carry no refusal at all.
    std::optional<Motif> motif;
    // Zero means the login stopped on the device. One means the server was asked, even if the
    // login then failed or was refused.
    size_t envois; // login requests the server received
    // A connected login replaces the old identifier, or forgets it when seSouvenir is false; in
    // the rows that do not connect, the old one stays.
    std::optional<QString> memorise; // the identifier kept for the next login
};

void PrintTo(const CasLogin &cas, std::ostream *os)
{
    *os << cas.nom;
}

const QString identifiant = QString::fromLatin1(D::proprietaireIdentifiant);
const QString motDePasse = QString::fromLatin1(D::proprietaireMotDePasse);
// Where the server says the company now lives.
const QString domaineAnnonce = u"deplace.example"_s;

// The core of the application over a fresh store, against the local company server announcing another domain.
class Login : public ::testing::TestWithParam<CasLogin>
{
protected:
    void SetUp() override
    {
        // The server member is already built here, so its origin is known. A failed assertion in
        // SetUp keeps the test body from running, so no login is tried without the local origin.
        ASSERT_TRUE(Config::definirOrigineLocale(QString::fromStdString(serveur.origine())));
        serveur.definirDomaine(domaineAnnonce.toStdString());
        attendre(session.charger());
        // The store is made before raw rows go in; a previous login kept an identifier.
        attendre(stockage.base().ecrireMeta(u"identifiant_memorise"_s, u"ancien@demo.example"_s));
    }
    // Config's state is static and outlives the fixture. Without this reset, the domain announced
    // in one row would still be in use in the next, where a login that sends nothing expects the
    // default.
    void TearDown() override
    {
        Config::definirDomaineServeur(Config::domaineDefaut());
        Config::retirerOrigineLocale();
    }
    void meta(const QString &cle, const QString &valeur) const
    {
        (void)stockage.brut(u"INSERT OR REPLACE INTO meta(cle, valeur) VALUES('%1', '%2')"_s.arg(cle, valeur));
    }
    void operationEnAttente(int numero) const
    {
        (void)stockage.brut(u"INSERT INTO operations(id, type, payload, cree_le, statut, essais) VALUES("
                            u"'op-%1', 'client.creer', '{}', 0, 'en_attente', 0)"_s.arg(numero));
    }

    // The declaration order matters: the session is built from the vault, the API client from the
    // session, and the service from the store, client, domain service and session. Destruction
    // runs in reverse, so the service goes first.
    ServeurLocal serveur;
    BaseTemporaire stockage;
    CoffreMemoire coffre;
    Session session{ coffre };
    ClientApi api{ session };
    ServiceDomaine domaine{ coffre, QStringList() };
    ServiceConnexion service{ stockage.base(), api, domaine, session };
};

TEST_P(Login, OuvreLaSessionOuLaLaisseFermee)
{
    const CasLogin &cas = GetParam();
    // Seeding comes after SetUp has made the store and before the login reads it.
    if (cas.entrepriseStockee)
        meta(u"code_entreprise"_s, *cas.entrepriseStockee);
    if (cas.utilisateurStocke)
        meta(u"utilisateur_id"_s, *cas.utilisateurStocke);
    for (int i = 1; i <= cas.enAttente; ++i)
        operationEnAttente(i);

    // The typed values are passed as they are, so trimming and lower-casing are left to the
    // service: "  DEMO " has to end up as demo.
    const IssueConnexion issue =
        attendre(service.seConnecter(cas.code, cas.identifiant, cas.motDePasse, cas.seSouvenir));

    EXPECT_EQ(issue.etat, cas.etat);
    // Only the motive is compared here, not the number of operations or the company that the
    // refusal also carries.
    EXPECT_EQ(issue.refus ? std::optional(issue.refus->motif) : std::nullopt, cas.motif);
    // An error goes with a failed login and nothing else; empty fields, an invalid code and
    // refusals are outcomes without one.
    EXPECT_EQ(bool(issue.erreur), cas.etat == Etat::echec);
    EXPECT_EQ(serveur.requetes("POST", "auth/connexion").size(), cas.envois);
    const bool connecte = cas.etat == Etat::connecte;
    // A session the server opened for a login that did not end connected is closed again.
    EXPECT_EQ(session.estOuverte(), connecte);
    // The domain the server's answer proposes is taken as soon as it answers, whatever the device then decides.
    const bool repondu = cas.envois == 1 && cas.etat != Etat::echec;
    // A wrong password also sends one request, but it ends in echec, so the default domain is
    // expected to stay.
    EXPECT_EQ(Config::domaineServeur(), repondu ? domaineAnnonce : Config::domaineDefaut());
    EXPECT_EQ(attendre(service.identifiantMemorise()), cas.memorise);
    if (connecte) {
        // Every connecting row expects demo, including the one typed in capitals with spaces, so
        // the code is stored in its normalised form.
        EXPECT_EQ(attendre(stockage.base().lireMeta(u"code_entreprise"_s)), std::optional(u"demo"_s));
    }
}

// Must stay the same text as the identifier written in SetUp, since it stands for a value left
// untouched.
const std::optional<QString> ancien = u"ancien@demo.example"_s;

// The two refusals differ in timing. Work of another company is seen from the typed code, so
// nothing is sent; work of another user shows only once the answer names the user, so one request
// goes out and the session must be closed again.
INSTANTIATE_TEST_SUITE_P(Connexion,
    Login,
    ::testing::Values(CasLogin{ "codeEtIdentifiantNormalises",
                          u"  DEMO "_s,
                          QString(u" "_s + identifiant + u" "_s),
                          motDePasse,
                          true,
                          {},
                          {},
                          0,
                          Etat::connecte,
                          {},
                          1,
                          identifiant },
        CasLogin{ "sansSeSouvenirOublieLIdentifiant",
            u"demo"_s,
            identifiant,
            motDePasse,
            false,
            {},
            {},
            0,
            Etat::connecte,
            {},
            1,
            std::nullopt },
        CasLogin{ "champVideNEnvoieRien",
            u"demo"_s,
            identifiant,
            QString(),
            true,
            {},
            {},
            0,
            Etat::champsVides,
            {},
            0,
            ancien },
        CasLogin{ "codeDeDeuxLabelsNEnvoieRien",
            u"demo.autre"_s,
            identifiant,
            motDePasse,
            true,
            {},
            {},
            0,
            Etat::codeInvalide,
            {},
            0,
            ancien },
        CasLogin{ "mauvaisMotDePasse", u"demo"_s, identifiant, u"faux"_s, true, {}, {}, 0, Etat::echec, {}, 1, ancien },
        CasLogin{ "travailDUneAutreEntrepriseRefuseAvantLEnvoi",
            u"demo"_s,
            identifiant,
            motDePasse,
            true,
            u"boutique-a"_s,
            u"u9"_s,
            2,
            Etat::refusee,
            Motif::AutreEntreprise,
            0,
            ancien },
        CasLogin{ "travailDUnAutreUtilisateurRefermeLaSession",
            u"demo"_s,
            identifiant,
            motDePasse,
            true,
            u"demo"_s,
            u"u9"_s,
            1,
            Etat::refusee,
            Motif::AutreUtilisateur,
            1,
            ancien }),
    [](const auto &info) { return std::string(info.param.nom); });

}
