/*
 * Checks how JSON from the API becomes Utilisateur records and choice lists. The table feeds JSON
 * text to Utilisateur::depuis and compares the result with an expected record, while the later
 * tests cover refused identifiers and lireChoix. The rule throughout is that optional data falls
 * back to a default, whereas an entry without a usable id raises ErreurFormatReponse.
 */
#include "donnees/api/Utilisateur.h"

#include <gtest/gtest.h>

#include "donnees/api/ErreurApi.h"

namespace
{

using Json = nlohmann::ordered_json;

struct CasLecture {
    const char *nom;
    const char *json;
    // Filled by position in the cases below: id, nom, email, identifiant, roleId, roleNom,
    // agences, modifiable, moi.
    Utilisateur attendu;
};

class LectureUtilisateur : public ::testing::TestWithParam<CasLecture>
{
};

TEST_P(LectureUtilisateur, LitChaqueChampSelonSaRegle)
{
    const CasLecture &cas = GetParam();
    const Utilisateur u = Utilisateur::depuis(Json::parse(cas.json));
    const Utilisateur &a = cas.attendu;
    // Fields are compared one at a time so that a failure shows which one was misread.
    EXPECT_EQ(u.id, a.id);
    EXPECT_EQ(u.nom, a.nom);
    EXPECT_EQ(u.email, a.email);
    EXPECT_EQ(u.identifiant, a.identifiant);
    EXPECT_EQ(u.roleId, a.roleId);
    EXPECT_EQ(u.roleNom, a.roleNom);
    EXPECT_EQ(u.agences, a.agences);
    EXPECT_EQ(u.modifiable, a.modifiable);
    EXPECT_EQ(u.moi, a.moi);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point would
// give ...992. The two flags default differently: modifiable is true when absent or not a boolean,
// as with 0, and moi is false when absent or given as the string "true". A role that is not an
// object leaves both role fields empty.
INSTANTIATE_TEST_SUITE_P(Utilisateur,
    LectureUtilisateur,
    ::testing::Values(
        CasLecture{ "complet",
            R"({"id":"u7","nom":"Awa Diop","email":"awa@x.cd","identifiant":"+243811","role":{"id":"gerant","nom":"Gérant"},)"
            R"("agences":["a1","a2"],"modifiable":true,"moi":true})",
            { QStringLiteral("u7"),
                QStringLiteral("Awa Diop"),
                QStringLiteral("awa@x.cd"),
                QStringLiteral("+243811"),
                QStringLiteral("gerant"),
                QStringLiteral("Gérant"),
                QStringList{ QStringLiteral("a1"), QStringLiteral("a2") },
                true,
                true } },
        // The API allows a number where the record keeps text.
        CasLecture{ "idNombre", R"({"id":42})", { QStringLiteral("42"), {}, {}, {}, {}, {}, {}, true, false } },
        CasLecture{ "grandIdNombreExact",
            R"({"id":9007199254740993})",
            { QStringLiteral("9007199254740993"), {}, {}, {}, {}, {}, {}, true, false } },
        CasLecture{ "clesAbsentesOuNulles",
            R"({"id":"u1","nom":null,"email":null,"identifiant":null,"role":null,"agences":null})",
            { QStringLiteral("u1"), {}, {}, {}, {}, {}, {}, true, false } },
        CasLecture{ "roleSansNomEtAgencesNumeriques",
            R"({"id":"u2","role":{"id":3},"agences":[5,"a9"],"modifiable":false,"moi":"true"})",
            { QStringLiteral("u2"),
                {},
                {},
                {},
                QStringLiteral("3"),
                {},
                QStringList{ QStringLiteral("5"), QStringLiteral("a9") },
                false,
                false } },
        CasLecture{ "roleQuiNEstPasUnObjetEtModifiableNonBooleen",
            R"({"id":"u3","role":"gerant","modifiable":0,"agences":[]})",
            { QStringLiteral("u3"), {}, {}, {}, {}, {}, QStringList{}, true, false } }),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(LectureUtilisateurRefusee, UnIdentifiantIlisibleEstUneReponseMalFormee)
{
    // In turn: no id, a null id, a fraction, an object, and a root that is a string rather than an
    // object. Whole numbers are accepted as ids, but 1.5 is not.
    for (const char *json :
        { R"({"nom":"Sans id"})", R"({"id":null})", R"({"id":1.5})", R"({"id":{"x":1}})", R"("u1")" }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Utilisateur::depuis(Json::parse(json)), ErreurFormatReponse);
    }
}

TEST(ListesDeChoix, AbsentesOuNullesVidesSinonDansLOrdreDuServeur)
{
    // A missing key and an explicit null both mean an empty list, not an error.
    EXPECT_TRUE(lireChoix(Json::object(), "roles").isEmpty());
    EXPECT_TRUE(lireChoix(Json::parse(R"({"roles":null})"), "roles").isEmpty());
    // The numeric id 2 is read as the text "2", and the entries keep the order of the array.
    const QList<EntreeChoix> roles =
        lireChoix(Json::parse(R"({"roles":[{"id":"caissier","nom":"Caissier"},{"id":2,"nom":"Gérant"}]})"), "roles");
    EXPECT_EQ(roles,
        (QList<EntreeChoix>{ { QStringLiteral("caissier"), QStringLiteral("Caissier") },
            { QStringLiteral("2"), QStringLiteral("Gérant") } }));
    // One entry without an id makes the whole call fail; it is not skipped.
    EXPECT_THROW(lireChoix(Json::parse(R"({"agences":[{"nom":"Sans id"}]})"), "agences"), ErreurFormatReponse);
}

}
