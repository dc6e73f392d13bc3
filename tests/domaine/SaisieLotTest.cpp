/*
 * Pins down how text typed for a production batch becomes amounts, charges, consumptions and
 * units. The functions share no state, so the tests are tables of input and expected result. Their
 * tolerance differs: an unreadable material amount counts 0, an unreadable charge is dropped, and
 * an unreadable consumption is reported as such so that it can be told from an empty one.
 */
#include "domaine/SaisieLot.h"

#include <gtest/gtest.h>

namespace
{

using Json = nlohmann::ordered_json;
using Etat = Production::SaisieConsommation::Etat;

TEST(SaisieLot, LeMontantDUneMatiereLitLaVirguleEtCompteZeroCeQuiNeSeLitPas)
{
    struct Cas {
        QString quantite, prix, devise;
        std::int64_t attendu;
    };
    // Results are in the smallest unit of the currency: 2,5 × 1 500 CDF gives 3750, while 1 × 12,5
    // USD gives 1250 cents. Comma and point both read as the decimal mark, and the price may hold
    // a grouping space. An unknown currency such as XYZ also yields 0 instead of an error.
    const Cas cas[] = {
        { u"2,5"_qs, u"1 500"_qs, u"CDF"_qs, 3750 },
        { u"2.5"_qs, u"1500"_qs, u"CDF"_qs, 3750 },
        { u"1"_qs, u"12,5"_qs, u"USD"_qs, 1250 },
        // Half away from zero, on both sides.
        { u"2,5"_qs, u"3"_qs, u"CDF"_qs, 8 },
        { u"-2,5"_qs, u"3"_qs, u"CDF"_qs, -8 },
        // A blank around the quantity does not read: the material counts 0.
        { u" 2"_qs, u"100"_qs, u"CDF"_qs, 0 },
        { u"2 "_qs, u"100"_qs, u"CDF"_qs, 0 },
        { u""_qs, u"100"_qs, u"CDF"_qs, 0 },
        { u"2"_qs, u""_qs, u"CDF"_qs, 0 },
        { u"2"_qs, u"deux"_qs, u"CDF"_qs, 0 },
        { u"3"_qs, u"100"_qs, u"XYZ"_qs, 0 },
    };
    for (const Cas &c : cas)
        EXPECT_EQ(Production::montantMatiere(c.quantite, c.prix, c.devise), c.attendu)
            << c.quantite.toStdString() << " × " << c.prix.toStdString() << ' ' << c.devise.toStdString();
}

TEST(SaisieLot, UneChargeDemandeUnLibelleEtUnMontantPositif)
{
    struct Cas {
        QString libelle, montant, devise;
        std::optional<Production::ChargeSaisie> attendu;
    };
    // The label is trimmed before it is tested, so blanks alone count as no label. The amount is
    // rounded to the cent, 12,345 USD giving 1235, and zero is refused like a negative amount.
    const Cas cas[] = {
        { u"  Braise "_qs, u"1 500"_qs, u"CDF"_qs, Production::ChargeSaisie{ u"Braise"_qs, 1500 } },
        { u"Transport"_qs, u"12,345"_qs, u"USD"_qs, Production::ChargeSaisie{ u"Transport"_qs, 1235 } },
        { u"   "_qs, u"100"_qs, u"CDF"_qs, std::nullopt },
        { u"Gaz"_qs, u"0"_qs, u"CDF"_qs, std::nullopt },
        { u"Gaz"_qs, u"-5"_qs, u"CDF"_qs, std::nullopt },
        { u"Gaz"_qs, u""_qs, u"CDF"_qs, std::nullopt },
        { u"Gaz"_qs, u"cinq"_qs, u"CDF"_qs, std::nullopt },
    };
    for (const Cas &c : cas)
        EXPECT_EQ(Production::chargeSaisie(c.libelle, c.montant, c.devise), c.attendu)
            << c.libelle.toStdString() << " / " << c.montant.toStdString();
}

TEST(SaisieLot, UneConsommationIllisibleNEstJamaisPriseSilencieusementPourVide)
{
    struct Cas {
        QString texte;
        Etat etat;
        const char *quantite;
    };
    // Unlike a price, a consumption refuses a grouping space: "1 000" is Illisible, though blanks
    // around the number are accepted. A typed zero is Vide, not Positive.
    const Cas cas[] = {
        { u""_qs, Etat::Vide, "0" },
        { u"   "_qs, Etat::Vide, "0" },
        { u"0"_qs, Etat::Vide, "0" },
        { u"0,00"_qs, Etat::Vide, "0" },
        { u"2"_qs, Etat::Positive, "2" },
        { u"2,5"_qs, Etat::Positive, "2.5" },
        { u"2.5"_qs, Etat::Positive, "2.5" },
        { u" 3 "_qs, Etat::Positive, "3" },
        { u"2 kg"_qs, Etat::Illisible, "0" },
        { u"1 000"_qs, Etat::Illisible, "0" },
        { u"-2"_qs, Etat::Illisible, "0" },
        { u"abc"_qs, Etat::Illisible, "0" },
        { u"2,5,1"_qs, Etat::Illisible, "0" },
    };
    for (const Cas &c : cas) {
        const Production::SaisieConsommation lu = Production::lireConsommation(c.texte);
        // The state has to be checked beside the quantity, because Vide and Illisible both carry
        // "0".
        EXPECT_EQ(lu.etat, c.etat) << '"' << c.texte.toStdString() << '"';
        EXPECT_EQ(lu.quantite.texte(), QString::fromLatin1(c.quantite)) << '"' << c.texte.toStdString() << '"';
    }
}

TEST(SaisieLot, LaQuantiteObtenueSeLitDansLeConditionnementOuElleAEteComptee)
{
    EXPECT_EQ(Production::uniteObtenue(Json{ { "unite", "Carton" } }), u"Carton"_qs);
    // A present unite_obtenue wins over unite even when it is null; the planned unit serves only
    // when the key is absent.
    EXPECT_EQ(Production::uniteObtenue(Json{ { "unite", "Carton" }, { "unite_obtenue", "Pièce" } }), u"Pièce"_qs);
    // Counted in a packaging the device does not know: no name rather than the planned one.
    EXPECT_EQ(Production::uniteObtenue(Json{ { "unite", "Carton" }, { "unite_obtenue", nullptr } }), QString());
    EXPECT_EQ(Production::uniteObtenue(Json::object()), QString());
    EXPECT_EQ(Production::quantiteEtUnite(u"120.500"_qs, u"Pièce"_qs), u"120,5 Pièce"_qs);
    // The separating space stays when the unit is empty.
    EXPECT_EQ(Production::quantiteEtUnite(u"7"_qs, QString()), u"7 "_qs);
}

}
