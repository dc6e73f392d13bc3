/*
 * Checks how typed records travel to and from stored rows. Most tests build a row in memory with
 * ligne(), pass it to enregistrement::lire and look at the result through its JSON form, its text
 * form, equality and hash. The date test opens a temporary database, so that the rounding is seen
 * in the conversion, in the stored column and in the record read back. The last test looks at
 * Changement, the set of columns to write, whose slots can be absent, null or filled.
 */
#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "donnees/base/EnregistrementJson.h"

namespace
{
// Splits the pairs into names and values kept at the same positions, so the value at index n
// belongs to the name at index n. The names sit behind a shared pointer because that is how Ligne
// takes them.
Ligne ligne(std::vector<std::pair<std::string, ValeurSql>> valeurs)
{
    auto noms = std::make_shared<std::vector<std::string>>();
    std::vector<ValeurSql> v;
    for (auto &[nom, valeur] : valeurs) {
        noms->push_back(nom);
        v.push_back(valeur);
    }
    return Ligne(noms, std::move(v));
}

// The order of the columns matters to the callers: Lecture removes numero by its index 1 and
// vendu_par as the last element. With the prefix "ventes" the first name becomes "ventes.id"; with
// none it stays "id".
std::vector<std::pair<std::string, ValeurSql>> colonnesVente(const std::string &prefixe = {})
{
    const auto p = [&](const char *c) {
        return prefixe.empty() ? std::string(c) : prefixe + '.' + c;
    };
    return { { p("id"), QStringLiteral("v1") },
        { p("numero"), QStringLiteral("V7-000001") },
        { p("agence_id"), QStringLiteral("a") },
        { p("client_id"), ValeurSql{} },
        { p("devise"), QStringLiteral("USD") },
        { p("total"), qint64(150) },
        { p("paye"), qint64(150) },
        { p("rendu"), qint64(0) },
        { p("reste_du"), qint64(0) },
        { p("statut"), QStringLiteral("validee") },
        { p("vendu_le"), qint64(3) },
        { p("etat"), QStringLiteral("locale") },
        { p("vendu_par"), ValeurSql{} } };
}
} // namespace

// Date-times are stored as whole seconds rounded toward the earlier second, before 1970 too.
TEST(Enregistrement, DatesEnSecondesArrondiesVersLeBas)
{
    // The negative cases tell rounding down from cutting off the fraction: -1'500 ms must give -2
    // s, where cutting off would give -1, and -500 ms must give -1, not 0.
    const struct {
        qint64 millisecondes;
        qint64 secondes;
    } cas[] = { { 0, 0 },
        { 1'999, 1 },
        { -1, -1 },
        { -500, -1 },
        { -1'000, -1 },
        { -1'500, -2 },
        { 1'700'000'000'123, 1'700'000'000 } };
    for (const auto &c : cas) {
        const auto instant = QDateTime::fromMSecsSinceEpoch(c.millisecondes);
        EXPECT_EQ(conversion::versSql(instant), ValeurSql(c.secondes)) << c.millisecondes;
    }

    BaseTemporaire b;
    Base &base = b.base();
    const auto moment = QDateTime::fromMSecsSinceEpoch(-1'500);
    attendre(base.inserer(base.reglementsClients(),
        Changement<ReglementsClient>()
            .avec(&ReglementsClient::id, QStringLiteral("r"))
            .avec(&ReglementsClient::clientId, QStringLiteral("c"))
            .avec(&ReglementsClient::montant, 5)
            .avec(&ReglementsClient::devise, QStringLiteral("USD"))
            .avec(&ReglementsClient::regleLe, moment)
            .avec(&ReglementsClient::etat, QStringLiteral("locale"))));
    // The column is looked at before the typed read, since a wrong write and a matching wrong read
    // could cancel each other out.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT regle_le FROM reglements_clients")), QStringLiteral("-2"));
    const auto lu = attendre(base.lireUn(Select(base.reglementsClients())));
    ASSERT_TRUE(lu);
    // The half second is gone for good: -1'500 ms was stored as -2 s and comes back as -2'000 ms.
    // The JSON form below counts in milliseconds too, unlike the column.
    EXPECT_EQ(lu->regleLe.toMSecsSinceEpoch(), -2'000);
    EXPECT_EQ(lu->regleLe.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(enJson(*lu)["regleLe"], -2'000);
}

// Reading: NULL gives none in optional fields, a missing required column fails, prefixes select columns.
TEST(Enregistrement, Lecture)
{
    const Vente v = enregistrement::lire<Vente>(ligne(colonnesVente()));
    EXPECT_FALSE(v.clientId);
    EXPECT_FALSE(v.venduPar);
    // NULL fields are written as null and not left out, and venduLe is 3000 because the stored 3
    // seconds become milliseconds.
    EXPECT_EQ(enJson(v).dump(),
        R"({"id":"v1","numero":"V7-000001","agenceId":"a","clientId":null,"devise":"USD","total":150,"paye":150,)"
        R"("rendu":0,"resteDu":0,"statut":"validee","venduLe":3000,"etat":"locale","venduPar":null})");
    EXPECT_TRUE(enTexte(v).startsWith(QStringLiteral("Vente(id: v1, numero: V7-000001, agenceId: a, clientId: null,")));
    EXPECT_TRUE(enTexte(v).endsWith(QStringLiteral("etat: locale, venduPar: null)")));

    const Vente prefixee = enregistrement::lire<Vente>(ligne(colonnesVente("ventes")), "ventes");
    EXPECT_EQ(prefixee, v);
    // Equal records must have equal hashes, or a QSet could keep both.
    EXPECT_EQ(qHash(prefixee), qHash(v));

    auto sansNumero = colonnesVente();
    sansNumero.erase(sansNumero.begin() + 1);
    EXPECT_THROW(enregistrement::lire<Vente>(ligne(sansNumero)), ErreurBase);
    auto sansVendeur = colonnesVente();
    // Removes vendu_par. An optional column that is missing from the row reads like one that holds
    // NULL, while the missing numero above throws.
    sansVendeur.pop_back();
    EXPECT_FALSE(enregistrement::lire<Vente>(ligne(sansVendeur)).venduPar);

    // Booleans: 0 is false, anything else true.
    for (const qint64 stocke : { 0, 1, 7 }) {
        // The row leaves out optional columns such as reference, which the reader accepts.
        const auto a = enregistrement::lire<Article>(ligne({ { "id", QStringLiteral("a") },
            { "nom", QStringLiteral("n") },
            { "nature", QStringLiteral("service") },
            { "unite_base", QStringLiteral("u") },
            { "actif", stocke } }));
        EXPECT_EQ(a.actif, stocke != 0);
        EXPECT_EQ(enJson(a)["actif"], stocke != 0);
    }
}

// Text forms, equality of decimal texts, the change sets' last slot.
TEST(Enregistrement, TextesEtEgalite)
{
    const auto c =
        enregistrement::lire<Category>(ligne({ { "id", QStringLiteral("c1") }, { "nom", QStringLiteral("Pain") } }));
    EXPECT_EQ(enTexte(c), QStringLiteral("Category(id: c1, nom: Pain)"));

    const auto solde = [](const char *q) {
        return enregistrement::lire<Solde>(ligne({ { "agence_id", QStringLiteral("a") },
            { "article_id", QStringLiteral("b") },
            { "quantite", QString::fromUtf8(q) } }));
    };
    // A quantity is kept and compared as text, so "5" and "5.0" differ although they are the same
    // number.
    EXPECT_NE(solde("5"), solde("5.0"));
    EXPECT_EQ(solde("5"), solde("5"));

    const auto operation = Changement<Operation>()
                               .avec(&Operation::id, QStringLiteral("o"))
                               .avec(&Operation::type, QStringLiteral("t"))
                               .avec(&Operation::payload, QStringLiteral("{}"))
                               .avec(&Operation::creeLe, QDateTime::fromSecsSinceEpoch(0));
    // Slots that were not given still appear, marked absent, in the order of the table and not of
    // the calls.
    EXPECT_TRUE(operation.texte().startsWith(QStringLiteral("Changement operations(ordre: absent, id: o, type: t")));
    EXPECT_TRUE(operation.texte().endsWith(QStringLiteral("statut: absent, erreur: absent, essais: absent)")));
    // Here the last slot is filled, so the text must close right after its value.
    EXPECT_TRUE(Changement<MetaData>()
                    .avec(&MetaData::cle, QStringLiteral("k"))
                    .avec(&MetaData::valeur, QStringLiteral("v"))
                    .texte()
                    .endsWith(QStringLiteral("valeur: v)")));
    // A present empty optional writes NULL; a slot given twice keeps the last value.
    EXPECT_TRUE(Changement<Article>()
                    .avec(&Article::reference, QStringLiteral("r"))
                    .avec(&Article::reference, std::nullopt)
                    .texte()
                    .contains(QStringLiteral("reference: null, nature: absent")));
    EXPECT_EQ(
        Changement<MetaData>().avec(&MetaData::cle, QStringLiteral("k")).avec(&MetaData::valeur, QStringLiteral("v")),
        Changement<MetaData>().avec(&MetaData::cle, QStringLiteral("k")).avec(&MetaData::valeur, QStringLiteral("v")));
}
