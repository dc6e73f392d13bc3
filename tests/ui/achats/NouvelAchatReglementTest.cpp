/*
 * Checks what saving a new purchase does for each way of settling it: cash, deposit or credit,
 * with or without a supplier. A case opens the screen over an empty page, adds ready-made lines,
 * picks the settlement, types any deposit and taps save. Its `issue` then decides what is read:
 * the stored purchase and its queued payments, the message asking for a supplier, or a screen that
 * has not moved.
 */
#include <QPushButton>

#include <gtest/gtest.h>

#include "BancAchat.h"
#include "ui/widgets/Bouton.h"

using nlohmann::ordered_json;

namespace
{

// `Enregistre` saves and closes the screen, `DemandeFournisseur` keeps it open with a message,
// `Rien` keeps it open with no error set on the screen.
enum class Issue { Enregistre, DemandeFournisseur, Rien };

struct CasReglement {
    const char *nom;
    const char *taux;
    std::vector<LigneSaisie> lignes;
    const char *reglement;
    bool fournisseur;
    const char *deviseAvance; // chip tapped before typing the deposit, or null
    const char *depot; // typed in "montantPaye", or null
    Issue issue;
    // Still owed after the save, in the main currency; read only when the case saves, as is
    // `paiements`.
    qint64 resteDu;
    const char *paiements; // the queued payments, as JSON
};

// gtest calls this overload to print a parameter. It is found through the argument's namespace, so
// it must stay beside the struct; without it a failure would show raw bytes.
void PrintTo(const CasReglement &cas, std::ostream *os)
{
    *os << cas.nom;
}

// The article id doubles as the label, and the line names no packaging. `quantite` must read as a
// decimal, since the parsed value is dereferenced at once. `prix` is in the currency's smallest
// unit: 1200 in USD is 12.00.
LigneSaisie ligne(const char *article, const char *quantite, std::int64_t prix, const char *devise)
{
    return LigneSaisie{ QString::fromUtf8(article),
        LigneAchat{ QString::fromUtf8(article),
            std::nullopt,
            *Decimal::lire(QString::fromUtf8(quantite)),
            prix,
            QString::fromUtf8(devise) } };
}

constexpr const char *taux2800 = R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})";
// One cent is 28.5 CDF: each cent line rounds up to 29, two cents paid at once convert to 57.
constexpr const char *taux2850 = R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2850"})";

const std::vector<LigneSaisie> rizEnCdf{ ligne("riz", "2", 2500, "CDF") };
// At 2800 this is 2 × 2500 = 5000 CDF plus 12.00 USD = 33600 CDF, 38600 in all.
const std::vector<LigneSaisie> deuxDevises{ ligne("riz", "2", 2500, "CDF"), ligne("savon", "1", 1200, "USD") };

// Each case: the settlement chosen on the screen, and what the save did with the writer's rules.
class ReglementNouvelAchat : public BancAchat, public ::testing::WithParamInterface<CasReglement>
{
};

TEST_P(ReglementNouvelAchat, EnregistreCeQueLeReglementDit)
{
    const CasReglement &cas = GetParam();
    preparer(QString::fromUtf8(cas.taux));
    // The page left under the screen, to which `retirerJusquAuPremier` goes back at the end.
    montrer<PageVide>();
    auto *ecran = new EcranNouvelAchat(fournisseurs());
    // Outer level empty: the screen is still open. Inner level empty: it closed with no result.
    std::optional<std::optional<bool>> ferme;
    recevoir(navigateur().pousser(ecran), &ferme);
    attendrePret(ecran);
    // Becomes null if the screen is deleted, so the `Rien` case can tell that it is still there
    // before using `ecran`.
    QPointer<EcranNouvelAchat> garde(ecran);
    for (const LigneSaisie &l : cas.lignes)
        ecran->ajouterLigne(l);
    if (cas.fournisseur)
        ecran->definirFournisseur(Fournisseur{ u"f1"_qs, u"Grossiste Kasa"_qs, std::nullopt });
    cliquerQuandPret(u"reglementAchat_"_qs + QString::fromUtf8(cas.reglement));
    if (cas.deviseAvance)
        cliquerQuandPret(u"deviseAvance_"_qs + QString::fromUtf8(cas.deviseAvance));
    if (cas.depot)
        taper(u"montantPaye"_qs, QString::fromUtf8(cas.depot));
    // On in every case, those that end in a refusal included: a missing supplier or an unreadable
    // deposit is only found at the tap.
    ASSERT_TRUE(trouver<Bouton>(u"enregistrerAchat"_qs)->isEnabled());
    cliquer(u"enregistrerAchat"_qs);

    switch (cas.issue) {
    case Issue::Enregistre: {
        ASSERT_TRUE(attendreQue([&] { return ferme.has_value(); }));
        // A new purchase closes the screen without a result.
        EXPECT_FALSE(ferme->has_value());
        ASSERT_EQ(achats(), 1);
        EXPECT_EQ(brut(u"SELECT reste_du_principal FROM achats"_qs).at(0).at(0).toLongLong(), cas.resteDu);
        const ordered_json payload = dernierAchat();
        // `ordered_json` compares the order of fields as well as their values, so the expected
        // text must list them as they are queued.
        EXPECT_EQ(payload["paiements"], ordered_json::parse(cas.paiements));
        // Without a supplier the key is still queued, holding null.
        EXPECT_EQ(payload["fournisseur_id"], cas.fournisseur ? ordered_json("f1") : ordered_json(nullptr));
        break;
    }
    case Issue::DemandeFournisseur:
        ASSERT_TRUE(attendreQue([&] { return ecran->erreur().has_value(); }));
        EXPECT_EQ(*ecran->erreur(), u"Choisissez un fournisseur pour un achat à crédit."_qs);
        EXPECT_EQ(texte(u"erreurAchat"_qs), *ecran->erreur());
        EXPECT_EQ(achats(), 0);
        EXPECT_FALSE(ecran->occupe());
        // Choosing another settlement clears the message.
        cliquerQuandPret(u"reglementAchat_comptant"_qs);
        EXPECT_FALSE(ecran->erreur().has_value());
        break;
    case Issue::Rien:
        // Nothing signals that a save was declined, so the loop turns for a while before the
        // checks; a save made meanwhile would show in `achats()`.
        laisserTourner();
        ASSERT_TRUE(garde);
        EXPECT_FALSE(ecran->erreur().has_value());
        EXPECT_FALSE(ecran->occupe());
        EXPECT_EQ(achats(), 0);
        break;
    }
    // A screen still shown closes while `ferme`, which receives its result, still exists.
    if (!ferme) {
        navigateur().retirerJusquAuPremier();
        EXPECT_TRUE(attendreQue([&] { return ferme.has_value(); }));
    }
}

// The deposits go against 5000 CDF of rice. "2 000" leaves 3000; 1 USD is queued as 100 cents,
// worth 2800 CDF, and leaves 2200; 9000 is queued whole while the rest owed stops at 0. Zero or an
// empty field queues no payment and leaves all 5000 owed. Without a supplier a deposit is refused
// even when it covers the total.
INSTANTIATE_TEST_SUITE_P(Cas,
    ReglementNouvelAchat,
    ::testing::Values(CasReglement{ "ComptantSansFournisseur",
                          taux2800,
                          rizEnCdf,
                          "comptant",
                          false,
                          nullptr,
                          nullptr,
                          Issue::Enregistre,
                          0,
                          R"([{"montant":5000,"devise":"CDF","mode":"especes"}])" },
        CasReglement{ "ComptantEnDeuxDevisesDeuxPaiements",
            taux2800,
            deuxDevises,
            "comptant",
            false,
            nullptr,
            nullptr,
            Issue::Enregistre,
            0,
            R"([{"montant":5000,"devise":"CDF","mode":"especes"},{"montant":1200,"devise":"USD","mode":"especes"}])" },
        CasReglement{ "ComptantUneDeviseANullNAPasDePaiement",
            taux2800,
            { ligne("riz", "2", 2500, "CDF"), ligne("savon", "1", 0, "USD") },
            "comptant",
            false,
            nullptr,
            nullptr,
            Issue::Enregistre,
            0,
            R"([{"montant":5000,"devise":"CDF","mode":"especes"}])" },
        // The lines convert to 58 CDF one by one, the two cents paid to 57: the cash settles the rest in the main
        // currency instead of leaving 1 CDF owed to nobody (refused without a supplier).
        CasReglement{ "ComptantAvecResteDArrondi",
            taux2850,
            { ligne("savon", "1", 1, "USD"), ligne("riz", "1", 1, "USD") },
            "comptant",
            false,
            nullptr,
            nullptr,
            Issue::Enregistre,
            0,
            R"([{"montant":2,"devise":"USD","mode":"especes"},{"montant":1,"devise":"CDF","mode":"especes"}])" },
        CasReglement{ "CreditSansFournisseur",
            taux2800,
            rizEnCdf,
            "credit",
            false,
            nullptr,
            nullptr,
            Issue::DemandeFournisseur,
            0,
            "[]" },
        CasReglement{ "CreditAvecFournisseur",
            taux2800,
            deuxDevises,
            "credit",
            true,
            nullptr,
            nullptr,
            Issue::Enregistre,
            5000 + 33600,
            "[]" },
        CasReglement{ "AvanceSansFournisseurMemeCouvrante",
            taux2800,
            rizEnCdf,
            "avance",
            false,
            nullptr,
            "9000",
            Issue::DemandeFournisseur,
            0,
            "[]" },
        CasReglement{
            "AvanceAZeroNePaieRien", taux2800, rizEnCdf, "avance", true, nullptr, "0", Issue::Enregistre, 5000, "[]" },
        CasReglement{
            "AvanceVideNePaieRien", taux2800, rizEnCdf, "avance", true, nullptr, "", Issue::Enregistre, 5000, "[]" },
        CasReglement{
            "AvanceIllisibleNeFaitRien", taux2800, rizEnCdf, "avance", true, nullptr, "deux", Issue::Rien, 0, "[]" },
        CasReglement{ "AvanceAvecEspacesEtReste",
            taux2800,
            rizEnCdf,
            "avance",
            true,
            nullptr,
            "2 000",
            Issue::Enregistre,
            3000,
            R"([{"montant":2000,"devise":"CDF","mode":"especes"}])" },
        CasReglement{ "AvanceAuDelaDuTotal",
            taux2800,
            rizEnCdf,
            "avance",
            true,
            nullptr,
            "9000",
            Issue::Enregistre,
            0,
            R"([{"montant":9000,"devise":"CDF","mode":"especes"}])" },
        CasReglement{ "AvanceEnDollars",
            taux2800,
            rizEnCdf,
            "avance",
            true,
            "USD",
            "1",
            Issue::Enregistre,
            2200,
            R"([{"montant":100,"devise":"USD","mode":"especes"}])" }),
    [](const ::testing::TestParamInfo<CasReglement> &info) { return std::string(info.param.nom); });

}
