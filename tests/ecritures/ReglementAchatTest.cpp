/*
 * Checks how a purchase's lines, its settlement choice and an exchange rate turn into a list of
 * payments and a total in the main currency. A table of cases drives one parameterized test, which
 * builds the rate and the typed settlement from a row and compares the whole answer. Two plain
 * tests then fix the grouping by currency, the rounding and the refusal of a currency the rate
 * does not join. Amounts are integers in the currency's smallest unit used here: cents for USD,
 * whole francs for CDF.
 */
#include "donnees/sync/ReglementAchat.h"

#include <ostream>

#include <gtest/gtest.h>

#include "domaine/Erreurs.h"
#include "domaine/Taux.h"

namespace
{

// `quantite` must be a readable decimal, since the parse result is dereferenced as is. `prix` is
// the price of one unit, not of the line.
LigneAchat ligne(const char *article, const char *quantite, std::int64_t prix, const char *devise)
{
    return LigneAchat{ QString::fromUtf8(article),
        std::nullopt,
        *Decimal::lire(QString::fromUtf8(quantite)),
        prix,
        QString::fromUtf8(devise) };
}

// The mode is fixed to the one the parameterized test enters; a test with another mode has to
// spell its payments out.
Paiement _p(std::int64_t montant, const char *devise)
{
    return Paiement{ montant, QString::fromLatin1(devise), u"especes"_qs };
}

// The payments the purchase's settlement gives, with 1 USD = `taux` CDF and CDF as the main currency.
struct CasPaiements {
    // Becomes part of the googletest name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *nom;
    const char *taux;
    QList<LigneAchat> lignes;
    const char *reglement;
    const char *deviseAvance;
    // Text as typed. It counts for an advance only: the credit row carries "9000" and still
    // expects no payment.
    const char *depot;
    // nullopt stands for a deposit that cannot be read, an empty list for a valid settlement that
    // pays nothing.
    std::optional<QList<Paiement>> attendus;
};

void PrintTo(const CasPaiements &cas, std::ostream *os)
{
    *os << cas.nom;
}

class PaiementsSelonLeReglement : public ::testing::TestWithParam<CasPaiements>
{
};

TEST_P(PaiementsSelonLeReglement, DonneLesPaiementsDeLAchat)
{
    const CasPaiements &cas = GetParam();
    const Taux taux(u"USD"_qs, u"CDF"_qs, *Decimal::lire(QString::fromLatin1(cas.taux)));
    const SaisieReglement saisie{ QString::fromLatin1(cas.reglement),
        u"especes"_qs,
        QString::fromLatin1(cas.deviseAvance),
        QString::fromUtf8(cas.depot) };
    // Compares optional against optional, so a refused deposit cannot pass for an empty list, and
    // the order of the payments counts too.
    EXPECT_EQ(ReglementAchat::paiements(cas.lignes, saisie, u"CDF"_qs, taux), cas.attendus);
}

const QList<LigneAchat> rizEnCdf{ ligne("riz", "2", 2500, "CDF") };
const QList<LigneAchat> deuxDevises{ ligne("riz", "2", 2500, "CDF"), ligne("savon", "1", 1200, "USD") };

// At 2850 a cent is worth 28.5 CDF, rounded to 29 on each line, hence the 1 CDF gap in the
// rounding rows. An advance is not capped by the 5000 CDF total: 9000 stays 9000. It is read in
// its own currency, so "1" in USD gives 100 cents.
INSTANTIATE_TEST_SUITE_P(Achat,
    PaiementsSelonLeReglement,
    ::testing::Values(
        CasPaiements{ "comptantUneDevise", "2800", rizEnCdf, "comptant", "CDF", "", QList{ _p(5000, "CDF") } },
        CasPaiements{ "comptantDeuxDevisesDeuxPaiements",
            "2800",
            deuxDevises,
            "comptant",
            "CDF",
            "",
            QList{ _p(5000, "CDF"), _p(1200, "USD") } },
        CasPaiements{ "comptantUneDeviseANullNAPasDePaiement",
            "2800",
            { ligne("riz", "2", 2500, "CDF"), ligne("savon", "1", 0, "USD") },
            "comptant",
            "CDF",
            "",
            QList{ _p(5000, "CDF") } },
        // The lines convert to 58 CDF one by one, the two cents paid at once to 57: the main currency pays 1 more.
        CasPaiements{ "comptantResteDArrondiPayeEnDevisePrincipale",
            "2850",
            { ligne("savon", "1", 1, "USD"), ligne("riz", "1", 1, "USD") },
            "comptant",
            "CDF",
            "",
            QList{ _p(2, "USD"), _p(1, "CDF") } },
        CasPaiements{ "comptantResteDArrondiAjouteAuPaiementEnDevisePrincipale",
            "2850",
            { ligne("savon", "1", 1, "USD"), ligne("riz", "1", 100, "CDF"), ligne("sel", "1", 1, "USD") },
            "comptant",
            "CDF",
            "",
            QList{ _p(2, "USD"), _p(101, "CDF") } },
        CasPaiements{ "creditAucunPaiement", "2800", deuxDevises, "credit", "CDF", "9000", QList<Paiement>{} },
        CasPaiements{ "avanceVideNePaieRien", "2800", rizEnCdf, "avance", "CDF", "  ", QList<Paiement>{} },
        CasPaiements{ "avanceAZeroNePaieRien", "2800", rizEnCdf, "avance", "CDF", "0", QList<Paiement>{} },
        CasPaiements{ "avanceAvecEspaces", "2800", rizEnCdf, "avance", "CDF", "2 000", QList{ _p(2000, "CDF") } },
        CasPaiements{ "avanceAuDelaDuTotal", "2800", rizEnCdf, "avance", "CDF", "9000", QList{ _p(9000, "CDF") } },
        CasPaiements{ "avanceEnDollars", "2800", rizEnCdf, "avance", "USD", "1", QList{ _p(100, "USD") } },
        CasPaiements{ "avanceIllisible", "2800", rizEnCdf, "avance", "CDF", "deux", std::nullopt }),
    [](const auto &info) { return std::string(info.param.nom); });

// The payments without the screen, for the mode and the sums per currency in the order of their first line.
TEST(PaiementsAchat, UnPaiementParDeviseDansLOrdreDesLignesAvecLeMode)
{
    const Taux taux(u"USD"_qs, u"CDF"_qs, Decimal(2800));
    // USD comes first and returns after the CDF line: its sums merge into 2 × 150 + 50 = 350 and
    // keep the first place.
    const QList<LigneAchat> lignes{
        ligne("savon", "2", 150, "USD"), ligne("riz", "1.5", 1001, "CDF"), ligne("riz", "1", 50, "USD")
    };
    const auto paiements = ReglementAchat::paiements(
        lignes, SaisieReglement{ u"comptant"_qs, u"mobile_money"_qs, u"CDF"_qs, QString() }, u"CDF"_qs, taux);
    ASSERT_TRUE(paiements);
    // 1.5 × 1001 = 1501.5, rounded half away from zero.
    EXPECT_EQ(*paiements,
        (QList<Paiement>{ { 350, u"USD"_qs, u"mobile_money"_qs }, { 1502, u"CDF"_qs, u"mobile_money"_qs } }));
    // At 2800 a cent is worth exactly 28 CDF, so no rounding gap arises: 9800 + 1502 = 11302.
    EXPECT_EQ(ReglementAchat::total(lignes, u"CDF"_qs, taux), 350 * 28 + 1502);
}

TEST(PaiementsAchat, UnTauxQuiNeConvertitPasLaDeviseEstUneErreurDArgument)
{
    const Taux taux(u"USD"_qs, u"CDF"_qs, Decimal(2800));
    const QList<LigneAchat> lignes{ ligne("riz", "1", 100, "EUR") };
    EXPECT_THROW((void)ReglementAchat::total(lignes, u"CDF"_qs, taux), ErreurArgument);
}

}
