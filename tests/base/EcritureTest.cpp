#include <functional>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"

namespace
{
struct CasValidation {
    const char *nom;
    std::function<ColonnesEcrites(const Base &)> colonnes;
    std::function<const Table &(const Base &)> table;
    bool insertion;
    std::vector<EchecValidation> attendus;
};

const QString texte = QStringLiteral("x");
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000);

VentesCompanion venteComplete()
{
    return VentesCompanion::insert(texte, texte, texte, texte, 1, 1, 0, 0, instant, texte);
}

class Validation : public ::testing::TestWithParam<CasValidation>
{
};
} // namespace

// Failures are keyed by field, in column order; absent columns only count on insert.
TEST_P(Validation, EchecsParChampDansLOrdreDesColonnes)
{
    BaseTemporaire b;
    const auto &cas = GetParam();
    EXPECT_EQ(cas.table(b.base()).validateIntegrity(cas.colonnes(b.base()), cas.insertion), cas.attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Validation,
    ::testing::Values(
        CasValidation{ "operationComplete",
            [](const Base &) { return OperationsCompanion::insert(texte, texte, texte, instant).toColumns(); },
            [](const Base &b) -> const Table & { return b.operations(); },
            true,
            {} },
        CasValidation{ "operationSansTypeNiPayload",
            [](const Base &) {
                OperationsCompanion c;
                c.id = texte;
                c.creeLe = instant;
                return c.toColumns();
            },
            [](const Base &b) -> const Table & { return b.operations(); },
            true,
            { { QStringLiteral("type"), TypeEchec::ValeurManquante },
                { QStringLiteral("payload"), TypeEchec::ValeurManquante } } },
        CasValidation{ "venteClientNul",
            [](const Base &) {
                auto c = venteComplete();
                c.clientId = std::nullopt;
                return c.toColumns();
            },
            [](const Base &b) -> const Table & { return b.ventes(); },
            true,
            {} },
        CasValidation{ "venteNumeroEtStatutNuls",
            [](const Base &b) {
                // A null where the column allows none, even with a default (statut).
                auto colonnes = venteComplete().toColumns();
                colonnes[1].valeur = {};
                colonnes.push_back({ b.ventes().statut.info().sql ? &b.ventes().statut.info() : nullptr, {} });
                return colonnes;
            },
            [](const Base &b) -> const Table & { return b.ventes(); },
            true,
            { { QStringLiteral("numero"), TypeEchec::NonNullable },
                { QStringLiteral("statut"), TypeEchec::NonNullable } } },
        CasValidation{ "miseAJourDeLEtatSeul",
            [](const Base &) {
                ReglementsClientsCompanion c;
                c.etat = texte;
                return c.toColumns();
            },
            [](const Base &b) -> const Table & { return b.reglementsClients(); },
            false,
            {} },
        CasValidation{ "miseAJourDuneSeuleColonneNulle",
            [](const Base &) {
                AchatsCompanion c;
                c.etat = texte;
                auto colonnes = c.toColumns();
                colonnes.front().valeur = {};
                return colonnes;
            },
            [](const Base &b) -> const Table & { return b.achats(); },
            false,
            { { QStringLiteral("etat"), TypeEchec::NonNullable } } }),
    [](const auto &info) { return std::string(info.param.nom); });

// A refused write runs no SQL and names the change set and each failing field.
TEST(Ecriture, UneEcritureRefuseeNEcritRien)
{
    BaseTemporaire b;
    OperationsCompanion c;
    c.id = QStringLiteral("op1");
    c.creeLe = instant;
    try {
        attendre(b.base().inserer(b.base().operations(), c));
        FAIL() << "the insert should be refused";
    } catch (const DonneesInvalides &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("OperationsCompanion(")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("\ntype : valeur manquante\npayload : valeur manquante")))
            << e.what();
    }
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("0"));
}

// Columns left out of an insert take the table defaults; the outbox keeps growing its positions.
TEST(Ecriture, ValeursParDefaut)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.transaction([](Transaction &t) {
        const auto &s = t.schema();
        t.inserer(
            s.articles(), ArticlesCompanion::insert(texte, texte, QStringLiteral("marchandise"), QStringLiteral("u")));
        t.inserer(s.conditionnements(), ConditionnementsCompanion::insert(texte, texte, texte, QStringLiteral("1")));
        t.inserer(s.lots(),
            LotsCompanion::insert(
                texte, texte, texte, QStringLiteral("prevision"), QStringLiteral("3"), instant, texte));
        t.inserer(s.clients(), ClientsCompanion::insert(texte, texte));
        t.inserer(s.ventes(), venteComplete());
        t.inserer(s.achats(), AchatsCompanion::insert(texte, texte, 10, 5, instant, texte));
    }));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT actif FROM articles")), QStringLiteral("1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT est_unite_base FROM conditionnements")), QStringLiteral("0"));
    EXPECT_EQ(b.brut(QStringLiteral("SELECT cout_prevu, details FROM lots")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("0"), QStringLiteral("{}") } }));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT solde_du FROM clients")), QStringLiteral("0"));
    EXPECT_EQ(
        b.valeurBrute(QStringLiteral("SELECT statut || (client_id IS NULL) FROM ventes")), QStringLiteral("validee1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT statut FROM achats")), QStringLiteral("validee"));

    const auto op = [](const char *id) {
        return OperationsCompanion::insert(
            QString::fromUtf8(id), QStringLiteral("vente.creer"), QStringLiteral("{}"), instant);
    };
    EXPECT_EQ(op("o1").toColumns().size(), 4u);
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o1"))), 1);
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o2"))), 2);
    EXPECT_EQ(b.brut(QStringLiteral("SELECT statut, essais, erreur FROM operations WHERE id = 'o1'")),
        (std::vector<std::vector<QString>>{
            { QStringLiteral("en_attente"), QStringLiteral("0"), QStringLiteral("NULL") } }));
    // An id already queued is refused by the UNIQUE constraint.
    EXPECT_THROW(attendre(base.inserer(base.operations(), op("o2"))), ErreurBase);
    attendre(base.viderDonnees());
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o3"))), 3);
}

// Constraints the typed layer leaves to SQLite.
TEST(Ecriture, ContraintesDeLaBase)
{
    BaseTemporaire b;
    Base &base = b.base();
    (void)attendre(base.lireMeta(texte));
    EXPECT_THROW((void)b.brut(QStringLiteral(
                     "INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES ('a', 'n', 'm', 'u', 2)")),
        std::runtime_error);
    attendre(base.inserer(
        base.soldes(), SoldesCompanion::insert(QStringLiteral("ag"), QStringLiteral("ar"), QStringLiteral("1"))));
    EXPECT_THROW(attendre(base.inserer(base.soldes(),
                     SoldesCompanion::insert(QStringLiteral("ag"), QStringLiteral("ar"), QStringLiteral("2")))),
        ErreurBase);
    // The upsert replaces the value and adds no row.
    attendre(base.upsert(
        base.soldes(), SoldesCompanion::insert(QStringLiteral("ag"), QStringLiteral("ar"), QStringLiteral("2"))));
    EXPECT_EQ(b.brut(QStringLiteral("SELECT quantite FROM soldes")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("2") } }));
}

// Partial updates write their present slots only.
TEST(Ecriture, MiseAJourPartielle)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.inserer(base.ventes(), venteComplete()));
    VentesCompanion etat;
    etat.etat = QStringLiteral("envoyee");
    EXPECT_EQ(etat.toColumns().size(), 1u);
    EXPECT_EQ(attendre(base.mettreAJour(base.ventes(), etat, base.ventes().id.egal(texte))), 1);
    const auto vente = attendre(base.lireUn(Select(base.ventes()).where(base.ventes().id.egal(texte))));
    ASSERT_TRUE(vente);
    EXPECT_EQ(vente->etat, QStringLiteral("envoyee"));
    EXPECT_EQ(vente->numero, texte);
    EXPECT_EQ(vente->venduLe, instant);
}
