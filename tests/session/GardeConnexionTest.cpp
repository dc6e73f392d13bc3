/*
 * Drives the login guard in the order a login needs: check the company, check the user from the
 * answer, then record both. Each row seeds a temporary store with identities and operations, then
 * states the refusal expected at each check and what the store must hold afterwards. A refusal
 * ends the sequence, so the later steps run only when the earlier ones refused nothing. The store
 * is read back at the end in every case, because a refused login must leave it as it was.
 */
#include "donnees/session/GardeConnexion.h"

#include <ostream>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "BaseTemporaire.h"

using namespace Qt::StringLiterals;

namespace
{

using Motif = RefusConnexion::Motif;

// What the device holds before a login, what the server answers, and what the guard decides and keeps.
struct CasConnexion {
    const char *nom;
    // Empty means that no such key is written before the login, which is how a device without an
    // earlier login is set up.
    std::optional<QString> entrepriseStockee;
    std::optional<QString> utilisateurStocke;
    int enAttente; // operations still to send
    QString code;
    std::optional<QString> utilisateurRepondu;
    // When this is set the user check is not run, so refusApresReponse is not compared for that
    // row.
    std::optional<RefusConnexion> refusAvantEnvoi;
    std::optional<RefusConnexion> refusApresReponse;
    // Expected when the stored company is absent or different and nothing waits to be sent. A
    // change of user within the same company keeps the data.
    bool baseVidee;
    std::optional<QString> entrepriseApres;
    std::optional<QString> utilisateurApres;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of a dump of bytes.
void PrintTo(const CasConnexion &cas, std::ostream *os)
{
    *os << cas.nom;
}

RefusConnexion autreEntreprise(qint64 operations, const QString &entreprise)
{
    // The company named in the refusal is the stored one that owns the waiting work, not the one
    // typed: boutique-a when the code is demo.
    return { Motif::AutreEntreprise, operations, entreprise };
}

RefusConnexion autreUtilisateur(qint64 operations)
{
    return { Motif::AutreUtilisateur, operations, QString() };
}

class Garde : public ::testing::TestWithParam<CasConnexion>
{
protected:
    BaseTemporaire stockage;

    void SetUp() override
    {
        // The store is made before raw rows go in.
        (void)attendre(stockage.base().lireMeta(u"curseur"_s));
    }
    // The two-argument arg() fills both places in one pass, so a percent sign in the key is not
    // taken for a placeholder. Values land between single quotes and must contain none.
    void meta(const QString &cle, const QString &valeur) const
    {
        (void)stockage.brut(u"INSERT OR REPLACE INTO meta(cle, valeur) VALUES('%1', '%2')"_s.arg(cle, valeur));
    }
    // The number becomes the id, so each call in a test needs its own: op-1 and up for waiting
    // operations, op-100 for the sent one.
    void operation(int numero, const char *statut) const
    {
        (void)stockage.brut(u"INSERT INTO operations(id, type, payload, cree_le, statut, essais) VALUES("
                            u"'op-%1', 'client.creer', '{}', 0, '%2', 0)"_s.arg(numero)
                                .arg(QString::fromLatin1(statut)));
    }
    [[nodiscard]] std::optional<QString> lire(const QString &cle) const
    {
        return attendre(stockage.base().lireMeta(cle));
    }
};

TEST_P(Garde, RefuseOuGardeSelonLeTravailEnAttente)
{
    const CasConnexion &cas = GetParam();
    if (cas.entrepriseStockee)
        meta(u"code_entreprise"_s, *cas.entrepriseStockee);
    if (cas.utilisateurStocke)
        meta(u"utilisateur_id"_s, *cas.utilisateurStocke);
    // Serves as a witness: 812 is still there if the store was kept, and the key is gone if it was
    // emptied.
    meta(u"curseur"_s, u"812"_s);
    // Sits in the same table as the cursor, which shows that emptying the store spares some keys.
    meta(u"sequence_vente:V9"_s, u"41"_s);
    for (int i = 1; i <= cas.enAttente; ++i)
        operation(i, "en_attente");
    // Sent operations wait for nobody.
    operation(100, "envoyee");

    // The guard is asked only after the seeding, since its decisions depend on the stored
    // identities and the waiting operations.
    GardeConnexion garde(stockage.base(), cas.code);
    const std::optional<RefusConnexion> avant = attendre(garde.verifierEntreprise());
    EXPECT_EQ(avant, cas.refusAvantEnvoi);
    std::optional<RefusConnexion> apres;
    if (!avant) {
        apres = attendre(garde.verifierUtilisateur(cas.utilisateurRepondu));
        EXPECT_EQ(apres, cas.refusApresReponse);
        // Recording only after both checks pass keeps the old identity in place on a refusal: with
        // two operations waiting for u2, a login by u1 leaves u2 stored.
        if (!apres) {
            attendre(garde.enregistrer(cas.utilisateurRepondu));
        }
    }

    EXPECT_EQ(lire(u"code_entreprise"_s), cas.entrepriseApres);
    EXPECT_EQ(lire(u"utilisateur_id"_s), cas.utilisateurApres);
    EXPECT_EQ(lire(u"curseur"_s), cas.baseVidee ? std::nullopt : std::optional(u"812"_s));
    // The extra one is the sent operation, which is kept or removed with the rest: two waiting
    // give 3 when the store is kept, and 0 is expected when it is emptied.
    EXPECT_EQ(stockage.valeurBrute(u"SELECT count(*) FROM operations"_s),
        cas.baseVidee ? u"0"_s : QString::number(cas.enAttente + 1));
    // The sale-number counters always survive.
    EXPECT_EQ(lire(u"sequence_vente:V9"_s), u"41"_s);
}

// The last argument turns each row's name into the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Connexion,
    Garde,
    ::testing::Values(
        CasConnexion{ "premiereConnexionVideLaBase", {}, {}, 0, u"demo"_s, u"u1"_s, {}, {}, true, u"demo"_s, u"u1"_s },
        CasConnexion{ "autreEntrepriseAvecOperationsRefuseeAvantLEnvoi",
            u"boutique-a"_s,
            u"u1"_s,
            3,
            u"demo"_s,
            u"u1"_s,
            autreEntreprise(3, u"boutique-a"_s),
            {},
            false,
            u"boutique-a"_s,
            u"u1"_s },
        CasConnexion{ "autreEntrepriseSansOperationVideLaBase",
            u"boutique-a"_s,
            u"u9"_s,
            0,
            u"demo"_s,
            u"u1"_s,
            {},
            {},
            true,
            u"demo"_s,
            u"u1"_s },
        CasConnexion{ "memeEntrepriseMemeUtilisateurGardeLaBase",
            u"demo"_s,
            u"u1"_s,
            1,
            u"demo"_s,
            u"u1"_s,
            {},
            {},
            false,
            u"demo"_s,
            u"u1"_s },
        CasConnexion{ "memeEntrepriseAutreUtilisateurAvecOperationsRefuseeApresLaReponse",
            u"demo"_s,
            u"u2"_s,
            2,
            u"demo"_s,
            u"u1"_s,
            {},
            autreUtilisateur(2),
            false,
            u"demo"_s,
            u"u2"_s },
        CasConnexion{ "memeEntrepriseAutreUtilisateurSansOperationGardeLaBase",
            u"demo"_s,
            u"u2"_s,
            0,
            u"demo"_s,
            u"u1"_s,
            {},
            {},
            false,
            u"demo"_s,
            u"u1"_s },
        // An answer without a user id cannot show that the waiting work is its own.
        CasConnexion{ "memeEntrepriseReponseSansUtilisateurAvecOperationsRefusee",
            u"demo"_s,
            u"u2"_s,
            1,
            u"demo"_s,
            {},
            {},
            autreUtilisateur(1),
            false,
            u"demo"_s,
            u"u2"_s },
        CasConnexion{ "memeEntrepriseSansUtilisateurStockeGardeLaBase",
            u"demo"_s,
            {},
            1,
            u"demo"_s,
            u"u1"_s,
            {},
            {},
            false,
            u"demo"_s,
            u"u1"_s },
        CasConnexion{ "reponseSansUtilisateurNEnEcritAucun", {}, {}, 0, u"demo"_s, {}, {}, {}, true, u"demo"_s, {} }),
    [](const auto &info) { return std::string(info.param.nom); });

}
