/*
 * Checks the round trip of an owner's dashboard: ecrireTableauProprietaire wraps a server answer
 * with the user it belongs to, and lireTableauProprietaire gives the cards back to that user
 * alone. Text that does not have the expected shape yields nothing, while a flawed entry inside a
 * good list loses only the fields that cannot be read.
 */
#include "donnees/requetes/TableauProprietaire.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;

// One complete entry, then one with missing, null and mistyped fields, one that is no object, and
// one whose company is text.
const Json reponse = Json::parse(R"([
    {"entreprise": {"nom": "Amani"}, "devise_principale": "USD", "ventes_jour_principal": 1250,
     "ventes_mois_principal": 98000.75, "creances": 123456, "dettes": -10.9, "alertes_ouvertes": 3},
    {"entreprise": {"code": "x"}, "ventes_jour_principal": null, "creances": "beaucoup", "alertes_ouvertes": null},
    "pas une entreprise",
    {"entreprise": "texte", "devise_principale": "CDF", "alertes_ouvertes": "2 ouvertes"}
])");

// The user must match exactly; an empty user or a missing text gives nothing.
TEST(TableauProprietaire, LuSeulementParLUtilisateurQuiLAChercheLui)
{
    const QString stocke = ecrireTableauProprietaire(reponse, u"7"_s);
    ASSERT_TRUE(lireTableauProprietaire(stocke, u"7"_s).has_value());
    EXPECT_EQ(lireTableauProprietaire(stocke, u"8"_s), std::nullopt);
    EXPECT_EQ(lireTableauProprietaire(stocke, QString()), std::nullopt);
    EXPECT_EQ(lireTableauProprietaire(std::nullopt, u"7"_s), std::nullopt);
    // A bare answer names no user: it is nobody's.
    EXPECT_EQ(lireTableauProprietaire(QString::fromStdString(reponse.dump()), u"7"_s), std::nullopt);
}

// The last text is well formed except that its user is the number 7, which does not match the text
// "7".
TEST(TableauProprietaire, UnTexteIlisibleOuSansListeNeDonneRien)
{
    for (const char *texte : { "",
             "{",
             "[]",
             "42",
             R"({"utilisateur":"7"})",
             R"({"utilisateur":"7","entreprises":{}})",
             R"({"utilisateur":7,"entreprises":[]})" })
        EXPECT_EQ(lireTableauProprietaire(QString::fromUtf8(texte), u"7"_s), std::nullopt) << texte;
    // An empty list is a valid answer, distinct from having none: the optional holds a value.
    const auto vide = lireTableauProprietaire(ecrireTableauProprietaire(Json::array(), u"7"_s), u"7"_s);
    ASSERT_TRUE(vide.has_value());
    EXPECT_TRUE(vide->isEmpty());
}

TEST(TableauProprietaire, ChaqueEntreeGardeCeQuElleSaitLire)
{
    const auto cartes = lireTableauProprietaire(ecrireTableauProprietaire(reponse, u"7"_s), u"7"_s);
    ASSERT_TRUE(cartes.has_value());
    ASSERT_EQ(cartes->size(), 3); // the text entry is skipped

    const EntrepriseProprietaire &amani = cartes->at(0);
    EXPECT_EQ(amani.nom, u"Amani"_s);
    EXPECT_EQ(amani.devise, u"USD"_s);
    EXPECT_EQ(amani.ventesJour, 1250);
    EXPECT_EQ(amani.ventesMois, 98000); // the fraction is cut
    EXPECT_EQ(amani.creances, 123456);
    EXPECT_EQ(amani.dettes, -10); // toward zero
    EXPECT_EQ(amani.alertes, u"3"_s);

    const EntrepriseProprietaire &incomplete = cartes->at(1);
    EXPECT_EQ(incomplete.nom, std::nullopt);
    EXPECT_EQ(incomplete.devise, std::nullopt);
    EXPECT_EQ(incomplete.ventesJour, 0); // null
    EXPECT_EQ(incomplete.ventesMois, 0); // absent
    // A sum of the wrong type is unknown, whereas the null one above counts as 0.
    EXPECT_EQ(incomplete.creances, std::nullopt); // not a number
    EXPECT_EQ(incomplete.alertes, u"0"_s);

    // The fourth entry of the answer, moved up by the skipped one. Its company is no object, so
    // only the name is lost.
    EXPECT_EQ(cartes->at(2).nom, std::nullopt);
    EXPECT_EQ(cartes->at(2).alertes, u"2 ouvertes"_s);
}

} // namespace
