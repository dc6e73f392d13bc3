#include <gtest/gtest.h>

#include "BaseTemporaire.h"

namespace
{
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
        ReglementsClientsCompanion::insert(
            QStringLiteral("r"), QStringLiteral("c"), 5, QStringLiteral("USD"), moment, QStringLiteral("locale"))));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT regle_le FROM reglements_clients")), QStringLiteral("-2"));
    const auto lu = attendre(base.lireUn(Select(base.reglementsClients())));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->regleLe.toMSecsSinceEpoch(), -2'000);
    EXPECT_EQ(lu->regleLe.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(lu->toJson()["regleLe"], -2'000);
}

// Reading: NULL gives none in optional fields, a missing required column fails, prefixes select columns.
TEST(Enregistrement, Lecture)
{
    const Vente v = enregistrement::lire<Vente>(ligne(colonnesVente()));
    EXPECT_FALSE(v.clientId);
    EXPECT_FALSE(v.venduPar);
    EXPECT_EQ(v.toJson().dump(),
        R"({"id":"v1","numero":"V7-000001","agenceId":"a","clientId":null,"devise":"USD","total":150,"paye":150,)"
        R"("rendu":0,"resteDu":0,"statut":"validee","venduLe":3000,"etat":"locale","venduPar":null})");
    EXPECT_TRUE(
        v.toString().startsWith(QStringLiteral("Vente(id: v1, numero: V7-000001, agenceId: a, clientId: null,")));
    EXPECT_TRUE(v.toString().endsWith(QStringLiteral("etat: locale, venduPar: null)")));

    const Vente prefixee = enregistrement::lire<Vente>(ligne(colonnesVente("ventes")), "ventes");
    EXPECT_EQ(prefixee, v);
    EXPECT_EQ(qHash(prefixee), qHash(v));

    auto sansNumero = colonnesVente();
    sansNumero.erase(sansNumero.begin() + 1);
    EXPECT_THROW(enregistrement::lire<Vente>(ligne(sansNumero)), ErreurBase);
    auto sansVendeur = colonnesVente();
    sansVendeur.pop_back();
    EXPECT_FALSE(enregistrement::lire<Vente>(ligne(sansVendeur)).venduPar);

    // Booleans: 0 is false, anything else true.
    for (const qint64 stocke : { 0, 1, 7 }) {
        const auto a = enregistrement::lire<Article>(ligne({ { "id", QStringLiteral("a") },
            { "nom", QStringLiteral("n") },
            { "nature", QStringLiteral("service") },
            { "unite_base", QStringLiteral("u") },
            { "actif", stocke } }));
        EXPECT_EQ(a.actif, stocke != 0);
        EXPECT_EQ(a.toJson()["actif"], stocke != 0);
    }
}

// Text forms, equality of decimal texts, the change sets' last slot.
TEST(Enregistrement, TextesEtEgalite)
{
    const auto c =
        enregistrement::lire<Category>(ligne({ { "id", QStringLiteral("c1") }, { "nom", QStringLiteral("Pain") } }));
    EXPECT_EQ(c.toString(), QStringLiteral("Category(id: c1, nom: Pain)"));

    const auto solde = [](const char *q) {
        return enregistrement::lire<Solde>(ligne({ { "agence_id", QStringLiteral("a") },
            { "article_id", QStringLiteral("b") },
            { "quantite", QString::fromUtf8(q) } }));
    };
    EXPECT_NE(solde("5"), solde("5.0"));
    EXPECT_EQ(solde("5"), solde("5"));

    const auto operation = OperationsCompanion::insert(
        QStringLiteral("o"), QStringLiteral("t"), QStringLiteral("{}"), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_TRUE(
        operation.toString().startsWith(QStringLiteral("OperationsCompanion(ordre: Value.absent(), id: Value(o)")));
    EXPECT_TRUE(operation.toString().endsWith(QStringLiteral("essais: Value.absent())")));
    EXPECT_TRUE(MetaCompanion::insert(QStringLiteral("k"), QStringLiteral("v"))
                    .toString()
                    .endsWith(QStringLiteral("valeur: Value(v), rowid: Value.absent())")));
    EXPECT_EQ(MetaCompanion::insert(QStringLiteral("k"), QStringLiteral("v")),
        MetaCompanion::insert(QStringLiteral("k"), QStringLiteral("v")));
}
