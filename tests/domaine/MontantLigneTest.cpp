/*
 * Checks the amount of a line, quantity times unit price, as an exact 64-bit integer rounded half
 * away from zero and held at the type's limits. One table feeds two tests: the first calls
 * montantLigne directly, the second passes the same numbers through a sale cart and through a
 * purchase line. A change of rounding on one side only would therefore show up.
 */
#include "domaine/MontantLigne.h"

#include <ostream>

#include <gtest/gtest.h>

#include "Aides.h"
#include "domaine/Panier.h"
#include "donnees/sync/ReglementAchat.h"

using namespace Qt::StringLiterals;

namespace
{

struct CasMontant {
    const char *quantite;
    std::int64_t prix;
    std::int64_t attendu;
};

void PrintTo(const CasMontant &cas, std::ostream *os)
{
    *os << cas.quantite << " x " << cas.prix;
}

class MontantLigne : public ::testing::TestWithParam<CasMontant>
{
};

TEST_P(MontantLigne, ArrondiALUniteLaPlusProcheLoinDeZeroEtTenuAuxLimites)
{
    const CasMontant &cas = GetParam();
    const Decimal quantite = *Decimal::lire(QString::fromLatin1(cas.quantite));
    EXPECT_EQ(montantLigne(quantite, cas.prix), cas.attendu);
}

// A sale line and a purchase line of the same quantity and price have the same amount.
TEST_P(MontantLigne, LaVenteEtLAchatDonnentLeMemeMontant)
{
    const CasMontant &cas = GetParam();
    const Decimal quantite = *Decimal::lire(QString::fromLatin1(cas.quantite));

    Panier panier(u"CDF"_s, _taux(u"USD"_s, u"CDF"_s, u"2800"_s));
    panier.ajouter(ArticleVente{ u"a"_s, std::nullopt, u"c"_s, u"A"_s, u"C"_s, 0, std::nullopt, u"1"_s, true });
    // A quantity of 0 or below removes the line, so the price change that follows finds no index 0
    // and does nothing.
    panier.changerQuantite(0, quantite);
    panier.changerPrix(0, cas.prix);
    // A cart holds no line at 0 or below, nor a price below 0.
    if (quantite.signe() > 0 && cas.prix >= 0) {
        EXPECT_EQ(panier.montantLigne(0), cas.attendu);
    }

    EXPECT_EQ(
        ReglementAchat::montantLigne(LigneAchat{ u"a"_s, std::nullopt, quantite, cas.prix, u"CDF"_s }), cas.attendu);
}

// Halves go away from zero on both sides: 0.5 x 3 = 1.5 gives 2, 2.5 x -3 = -7.5 gives -8. The
// product 9223372036854775806 is one below the maximum and must come out exact, while -1 x min64
// is one above it and is held at max64.
INSTANTIATE_TEST_SUITE_P(Montants,
    MontantLigne,
    ::testing::Values(CasMontant{ "2", 2500, 5000 },
        CasMontant{ "0", 2500, 0 },
        CasMontant{ "0.5", 1, 1 },
        CasMontant{ "1.5", 333, 500 },
        CasMontant{ "0.5", 3, 2 },
        CasMontant{ "0.25", 2, 1 },
        CasMontant{ "0.4", 1, 0 },
        CasMontant{ "0.333", 3, 1 },
        CasMontant{ "0.001", 499, 0 },
        CasMontant{ "0.001", 500, 1 },
        CasMontant{ "-0.5", 1, -1 },
        CasMontant{ "-0.5", 3, -2 },
        CasMontant{ "2.5", -3, -8 },
        CasMontant{ "-2.5", -3, 8 },
        CasMontant{ "3", 3074457345618258602, 9223372036854775806 },
        CasMontant{ "0.5", max64, 4611686018427387904 },
        CasMontant{ "1", max64, max64 },
        CasMontant{ "2", max64, max64 },
        CasMontant{ "1000000000000", 1000000000, max64 },
        CasMontant{ "2", min64, min64 },
        CasMontant{ "-1", min64, max64 },
        CasMontant{ "-1000000000000", 1000000000, min64 }));

}
