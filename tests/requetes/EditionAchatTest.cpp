/*
 * Checks the steps around editing a purchase: reading the server's JSON copy, deciding whether a
 * supplier is required, and building the body to send back. lignesCopieAchat turns the copy's
 * lines into LigneAchat values or throws an ErreurArgument, while lireCopieAchat reads the
 * identifiers and tolerates bad ones. corpsModificationAchat goes the other way, from supplier,
 * lot, lines and payments to JSON. The JSON type keeps the order of keys, which the comparison of
 * bodies relies on.
 */
#include "donnees/requetes/EditionAchat.h"

#include <ostream>

#include <gtest/gtest.h>

#include "domaine/Erreurs.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace
{

// The server's copy of a purchase: what an edit keeps of it, and its lines, or the field that does not read.
struct CasCopie {
    const char *nom;
    const char *copie;
    // The lines as "article|packaging|quantity|price|currency", or the ErreurArgument's field.
    QStringList lignes;
    // Null when the copy must read; otherwise the exact message expected in the error, and the
    // lines are left empty because they are not looked at.
    const char *champEnErreur;
};

void PrintTo(const CasCopie &cas, std::ostream *os)
{
    *os << cas.nom;
}

// Flattens a line into one text so that a failed comparison shows readable values. A missing
// packaging becomes "-", which sets it apart from an empty identifier.
QString decrire(const LigneAchat &l)
{
    return QStringList{
        l.articleId, l.conditionnementId.value_or(u"-"_s), l.quantite.texte(), QString::number(l.prixUnitaire), l.devise
    }
        .join(u'|');
}

class CopieAchatLue : public ::testing::TestWithParam<CasCopie>
{
};

TEST_P(CopieAchatLue, DonneSesLignesOuLeChampIllisible)
{
    const CasCopie &c = GetParam();
    const Json copie = Json::parse(c.copie);
    if (c.champEnErreur) {
        // Another type of exception is not caught here, so GoogleTest reports it as a failure of
        // the case. Reaching FAIL means that the unreadable copy was accepted.
        try {
            (void)lignesCopieAchat(copie);
            FAIL() << "no error";
        } catch (const ErreurArgument &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.champEnErreur));
        }
        return;
    }
    QStringList lues;
    for (const LigneAchat &l : lignesCopieAchat(copie))
        lues.append(decrire(l));
    EXPECT_EQ(lues, c.lignes);
}

// Missing or null lines, or a root that is not an object, give an empty list; lines that are
// present but not an array are an error. A quantity reads as text or as a number, while a price
// must be a number and loses its decimals: 1250.9 becomes 1250, not 1251. The article and the
// currency share one message, so a fault in either names both.
INSTANTIATE_TEST_SUITE_P(EditionAchat,
    CopieAchatLue,
    ::testing::Values(CasCopie{ "sansLignes", R"({"id":"a1"})", {}, nullptr },
        CasCopie{ "lignesNulles", R"({"id":"a1","lignes":null})", {}, nullptr },
        CasCopie{ "pasUnObjet", R"([1,2])", {}, nullptr },
        CasCopie{ "quantiteEnTexteOuEnNombre",
            R"({"lignes":[{"article_id":"riz","conditionnement_id":"sac","quantite":"2.5","prix_unitaire":45000,)"
            R"("devise":"CDF"},{"article_id":"sel","quantite":3,"prix_unitaire":1250.9,"devise":"USD"}]})",
            { u"riz|sac|2.5|45000|CDF"_s, u"sel|-|3|1250|USD"_s },
            nullptr },
        CasCopie{ "lignesPasUneListe", R"({"lignes":{"article_id":"riz"}})", {}, "lignes" },
        CasCopie{ "lignePasUnObjet", R"({"lignes":["riz"]})", {}, "ligne" },
        CasCopie{ "sansDevise",
            R"({"lignes":[{"article_id":"riz","quantite":"1","prix_unitaire":10}]})",
            {},
            "article_id, devise" },
        CasCopie{ "articleNonTexte",
            R"({"lignes":[{"article_id":7,"quantite":"1","prix_unitaire":10,"devise":"CDF"}]})",
            {},
            "article_id, devise" },
        CasCopie{ "quantiteIllisible",
            R"({"lignes":[{"article_id":"riz","quantite":"beaucoup","prix_unitaire":10,"devise":"CDF"}]})",
            {},
            "quantite" },
        CasCopie{
            "sansQuantite", R"({"lignes":[{"article_id":"riz","prix_unitaire":10,"devise":"CDF"}]})", {}, "quantite" },
        CasCopie{ "prixEnTexte",
            R"({"lignes":[{"article_id":"riz","quantite":"1","prix_unitaire":"10","devise":"CDF"}]})",
            {},
            "prix_unitaire" }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(EditionAchat_, LaCopieGardeSonFournisseurEtSonLotQuandIlsSontDesTextes)
{
    // A null lot is read as no lot, without an error.
    const CopieAchat copie =
        lireCopieAchat(Json::parse(R"({"id":"a1","fournisseur_id":"f9","lot_id":null,"lignes":[]})"));
    EXPECT_EQ(copie.id, u"a1"_s);
    EXPECT_EQ(copie.fournisseurId, u"f9"_s);
    EXPECT_FALSE(copie.lotId);
    // Identifiers of the wrong type do not throw, unlike bad lines: the number 12 gives an empty
    // id and the number 3 gives no supplier.
    const CopieAchat illisible = lireCopieAchat(Json::parse(R"({"id":12,"fournisseur_id":3})"));
    EXPECT_TRUE(illisible.id.isEmpty());
    EXPECT_FALSE(illisible.fournisseurId);
    EXPECT_TRUE(lireCopieAchat(Json::parse("null")).id.isEmpty());
}

// Only cash leaves nothing owed: deposit and credit need a supplier to owe it to.
struct CasFournisseur {
    const char *reglement;
    bool avecFournisseur;
    bool requis;
};

// This suite has no name generator, so its cases are only numbered; the text printed here, such as
// "avance sans", tells which one failed.
void PrintTo(const CasFournisseur &cas, std::ostream *os)
{
    *os << cas.reglement << (cas.avecFournisseur ? " avec" : " sans");
}

class FournisseurRequis : public ::testing::TestWithParam<CasFournisseur>
{
};

TEST_P(FournisseurRequis, SaufPourUnAchatComptant)
{
    const CasFournisseur &c = GetParam();
    const std::optional<QString> fournisseur = c.avecFournisseur ? std::optional(u"f1"_s) : std::nullopt;
    EXPECT_EQ(fournisseurRequis(QString::fromLatin1(c.reglement), fournisseur), c.requis);
}

// Each settlement is tried with and without a supplier. Cash gives false both times; for the other
// two the answer is true only while the supplier is missing.
INSTANTIATE_TEST_SUITE_P(EditionAchat,
    FournisseurRequis,
    ::testing::Values(CasFournisseur{ "comptant", false, false },
        CasFournisseur{ "comptant", true, false },
        CasFournisseur{ "avance", false, true },
        CasFournisseur{ "avance", true, false },
        CasFournisseur{ "credit", false, true },
        CasFournisseur{ "credit", true, false }));

// The edited purchase's body: the four fields the edit may change, in the server's order; absent values as null,
// quantities as text, each payment in its own currency.
struct CasCorpsAchat {
    const char *nom;
    std::optional<QString> fournisseur;
    std::optional<QString> lot;
    QList<Paiement> paiements;
    // Parsed and written again before the comparison, so its spacing does not matter, but the
    // order of its keys does.
    const char *attendu;
};

void PrintTo(const CasCorpsAchat &cas, std::ostream *os)
{
    *os << cas.nom;
}

class CorpsModificationAchat : public ::testing::TestWithParam<CasCorpsAchat>
{
};

TEST_P(CorpsModificationAchat, NeGardeQueCeQueLEditionChange)
{
    const CasCorpsAchat &c = GetParam();
    // The same two lines serve every case: one has a packaging and a decimal quantity, the other
    // has neither, and their currencies differ.
    const QList<LigneAchat> lignes{ LigneAchat{ u"riz"_s, u"sac"_s, *Decimal::lire(u"2.5"_s), 45000, u"CDF"_s },
        LigneAchat{ u"sel"_s, std::nullopt, Decimal(3), 125, u"USD"_s } };
    // Comparing the written texts checks types as well as order: a quantity must come out as "2.5"
    // in quotes and a price as 45000 without them.
    EXPECT_EQ(corpsModificationAchat(c.fournisseur, c.lot, lignes, c.paiements).dump(), Json::parse(c.attendu).dump());
}

// The first case shows that absent values are still written: the supplier and the lot as null, the
// payments as an empty array. The second fills them in and expects two payments in different
// currencies to stay separate and in order.
INSTANTIATE_TEST_SUITE_P(EditionAchat,
    CorpsModificationAchat,
    ::testing::Values(
        CasCorpsAchat{ "auMarcheSansPaiement",
            std::nullopt,
            std::nullopt,
            {},
            R"({"fournisseur_id":null,"lot_id":null,"lignes":[)"
            R"({"article_id":"riz","conditionnement_id":"sac","quantite":"2.5","prix_unitaire":45000,"devise":"CDF"},)"
            R"({"article_id":"sel","conditionnement_id":null,"quantite":"3","prix_unitaire":125,"devise":"USD"}],)"
            R"("paiements":[]})" },
        CasCorpsAchat{ "fournisseurLotEtPaiements",
            u"f1"_s,
            u"lot7"_s,
            { Paiement{ 100000, u"CDF"_s, u"especes"_s }, Paiement{ 375, u"USD"_s, u"mobile_money"_s } },
            R"({"fournisseur_id":"f1","lot_id":"lot7","lignes":[)"
            R"({"article_id":"riz","conditionnement_id":"sac","quantite":"2.5","prix_unitaire":45000,"devise":"CDF"},)"
            R"({"article_id":"sel","conditionnement_id":null,"quantite":"3","prix_unitaire":125,"devise":"USD"}],)"
            R"("paiements":[{"montant":100000,"devise":"CDF","mode":"especes"},)"
            R"({"montant":375,"devise":"USD","mode":"mobile_money"}]})" }),
    [](const auto &info) { return std::string(info.param.nom); });

}
