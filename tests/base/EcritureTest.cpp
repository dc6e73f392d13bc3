/*
 * Tests writes through the typed database layer, from the check on a change set to the row that
 * ends up in SQLite. A Changement holds only the columns set with avec(); verifier reports the bad
 * or missing ones, and the write calls of Base and Transaction send the rest to the tables.
 * Results are read back mostly as raw SQL text through BaseTemporaire, so the checks do not rely
 * on the typed reading they sit beside. Each test creates its own BaseTemporaire.
 */
#include <functional>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"

namespace
{
struct CasValidation {
    const char *nom;
    // Both members are functions because tables and column descriptions belong to a Base, which
    // does not exist yet when the parameters are built.
    std::function<ColonnesEcrites(const Base &)> colonnes;
    std::function<const Table &(const Base &)> table;
    // True checks the change set as an insert, false as an update, where absent columns are not
    // failures.
    bool insertion;
    std::vector<EchecValidation> attendus;
};

// Serves as both filler text and id, so the rows of one test refer to each other through the same
// "x".
const QString texte = QStringLiteral("x");
// A whole second, so the equality check after a round trip through the database does not hinge on
// how milliseconds are stored.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000);

// Sets what an insert of a sale requires and leaves out statut and clientId, which the tests use
// to tell an absent column from a null one. numero must stay second, since a validation case
// reaches it by index.
Changement<Vente> venteComplete()
{
    return Changement<Vente>()
        .avec(&Vente::id, texte)
        .avec(&Vente::numero, texte)
        .avec(&Vente::agenceId, texte)
        .avec(&Vente::devise, texte)
        .avec(&Vente::total, 1)
        .avec(&Vente::paye, 1)
        .avec(&Vente::rendu, 0)
        .avec(&Vente::resteDu, 0)
        .avec(&Vente::venduLe, instant)
        .avec(&Vente::etat, texte);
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
    // Calls the check directly, without attempting a write; the vector comparison makes the order
    // of failures count too.
    EXPECT_EQ(cas.table(b.base()).verifier(cas.colonnes(b.base()), cas.insertion), cas.attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Validation,
    ::testing::Values(CasValidation{ "operationComplete",
                          [](const Base &) {
                              return Changement<Operation>()
                                  .avec(&Operation::id, texte)
                                  .avec(&Operation::type, texte)
                                  .avec(&Operation::payload, texte)
                                  .avec(&Operation::creeLe, instant)
                                  .colonnes();
                          },
                          [](const Base &b) -> const Table & { return b.operations(); },
                          true,
                          {} },
        CasValidation{ "operationSansTypeNiPayload",
            [](const Base &) {
                // type and payload are never set, which on insert must be reported as missing
                // values rather than as forbidden nulls.
                Changement<Operation> c;
                c.avec(&Operation::id, texte);
                c.avec(&Operation::creeLe, instant);
                return c.colonnes();
            },
            [](const Base &b) -> const Table & { return b.operations(); },
            true,
            { { QStringLiteral("type"), TypeEchec::ValeurManquante },
                { QStringLiteral("payload"), TypeEchec::ValeurManquante } } },
        CasValidation{ "venteClientNul",
            [](const Base &) {
                // Setting nullopt makes the column present with a null value. clientId accepts
                // that, so no failure is expected.
                auto c = venteComplete();
                c.avec(&Vente::clientId, std::nullopt);
                return c.colonnes();
            },
            [](const Base &b) -> const Table & { return b.ventes(); },
            true,
            {} },
        CasValidation{ "venteNumeroEtStatutNuls",
            [](const Base &b) {
                // A null where the column allows none, even with a default (statut).
                auto colonnes = venteComplete().colonnes();
                // Index 1 is numero. Emptying its value leaves the column in the set as an
                // explicit null, hence NonNullable and not ValeurManquante.
                colonnes[1].valeur = {};
                // statut is not part of venteComplete(), so it is added by hand with an empty
                // value. Left out, it would take its default; given as null, it must be refused.
                colonnes.push_back(
                    { b.ventes().col(&Vente::statut).info().sql ? &b.ventes().col(&Vente::statut).info() : nullptr,
                        {} });
                return colonnes;
            },
            [](const Base &b) -> const Table & { return b.ventes(); },
            true,
            { { QStringLiteral("numero"), TypeEchec::NonNullable },
                { QStringLiteral("statut"), TypeEchec::NonNullable } } },
        CasValidation{ "miseAJourDeLEtatSeul",
            [](const Base &) {
                // The same single column would be incomplete as an insert; as an update it is
                // enough.
                Changement<ReglementsClient> c;
                c.avec(&ReglementsClient::etat, texte);
                return c.colonnes();
            },
            [](const Base &b) -> const Table & { return b.reglementsClients(); },
            false,
            {} },
        CasValidation{ "miseAJourDuneSeuleColonneNulle",
            [](const Base &) {
                // An update tolerates absent columns but not a null in a column that forbids it.
                // The value is emptied after colonnes() has built the list.
                Changement<Achat> c;
                c.avec(&Achat::etat, texte);
                auto colonnes = c.colonnes();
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
    // type and payload are left out so that the check fails on two fields at once, which the
    // message must list in column order.
    Changement<Operation> c;
    c.avec(&Operation::id, QStringLiteral("op1"));
    c.avec(&Operation::creeLe, instant);
    try {
        attendre(b.base().inserer(b.base().operations(), c));
        FAIL() << "the insert should be refused";
    } catch (const DonneesInvalides &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Changement operations(")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("\ntype : valeur manquante\npayload : valeur manquante")))
            << e.what();
    }
    // The exception alone would not prove that nothing was written, so the table is counted as
    // well.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("0"));
}

// Columns left out of an insert take the table defaults; the outbox keeps growing its positions.
TEST(Ecriture, ValeursParDefaut)
{
    BaseTemporaire b;
    Base &base = b.base();
    // One transaction holds all the inserts. The article goes in before the packaging that names
    // it through articleId.
    attendre(base.transaction([](Transaction &t) {
        const auto &s = t.schema();
        t.inserer(s.articles(),
            Changement<Article>()
                .avec(&Article::id, texte)
                .avec(&Article::nom, texte)
                .avec(&Article::nature, QStringLiteral("marchandise"))
                .avec(&Article::uniteBase, QStringLiteral("u")));
        t.inserer(s.conditionnements(),
            Changement<Conditionnement>()
                .avec(&Conditionnement::id, texte)
                .avec(&Conditionnement::articleId, texte)
                .avec(&Conditionnement::nom, texte)
                .avec(&Conditionnement::facteur, QStringLiteral("1")));
        t.inserer(s.lots(),
            Changement<Lot>()
                .avec(&Lot::id, texte)
                .avec(&Lot::agenceId, texte)
                .avec(&Lot::produitId, texte)
                .avec(&Lot::statut, QStringLiteral("prevision"))
                .avec(&Lot::quantiteVisee, QStringLiteral("3"))
                .avec(&Lot::creeLe, instant)
                .avec(&Lot::etat, texte));
        t.inserer(s.clients(), Changement<Client>().avec(&Client::id, texte).avec(&Client::nom, texte));
        t.inserer(s.ventes(), venteComplete());
        t.inserer(s.achats(),
            Changement<Achat>()
                .avec(&Achat::id, texte)
                .avec(&Achat::agenceId, texte)
                .avec(&Achat::totalPrincipal, 10)
                .avec(&Achat::resteDuPrincipal, 5)
                .avec(&Achat::acheteLe, instant)
                .avec(&Achat::etat, texte));
    }));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT actif FROM articles")), QStringLiteral("1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT est_unite_base FROM conditionnements")), QStringLiteral("0"));
    // The raw reader returns each value as text, so a numeric zero is compared with "0".
    EXPECT_EQ(b.brut(QStringLiteral("SELECT cout_prevu, details FROM lots")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("0"), QStringLiteral("{}") } }));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT solde_du FROM clients")), QStringLiteral("0"));
    // Checks two columns in one value: the default "validee" followed by 1, the result of the null
    // test on client_id.
    EXPECT_EQ(
        b.valeurBrute(QStringLiteral("SELECT statut || (client_id IS NULL) FROM ventes")), QStringLiteral("validee1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT statut FROM achats")), QStringLiteral("validee"));

    // Sets four columns and leaves statut, essais and erreur to the table, whose defaults are read
    // back below.
    const auto op = [](const char *id) {
        return Changement<Operation>()
            .avec(&Operation::id, QString::fromUtf8(id))
            .avec(&Operation::type, QStringLiteral("vente.creer"))
            .avec(&Operation::payload, QStringLiteral("{}"))
            .avec(&Operation::creeLe, instant);
    };
    EXPECT_EQ(op("o1").colonnes().size(), 4u);
    // The insert returns the number given to the new row: 1, then 2.
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o1"))), 1);
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o2"))), 2);
    // The raw reader shows an SQL null as the text "NULL".
    EXPECT_EQ(b.brut(QStringLiteral("SELECT statut, essais, erreur FROM operations WHERE id = 'o1'")),
        (std::vector<std::vector<QString>>{
            { QStringLiteral("en_attente"), QStringLiteral("0"), QStringLiteral("NULL") } }));
    // An id already queued is refused by the UNIQUE constraint.
    EXPECT_THROW(attendre(base.inserer(base.operations(), op("o2"))), ErreurBase);
    attendre(base.viderDonnees());
    // The number is 3 and not 1, so clearing the data does not restart the sequence; nor did the
    // refused second "o2" use up a number.
    EXPECT_EQ(attendre(base.inserer(base.operations(), op("o3"))), 3);
}

// Constraints the typed layer leaves to SQLite.
TEST(Ecriture, ContraintesDeLaBase)
{
    BaseTemporaire b;
    Base &base = b.base();
    (void)attendre(base.lireMeta(texte));
    // Raw SQL goes around the typed layer, so the refusal of actif = 2 can only come from the
    // database.
    EXPECT_THROW((void)b.brut(QStringLiteral(
                     "INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES ('a', 'n', 'm', 'u', 2)")),
        std::runtime_error);
    // The first balance for the pair "ag" and "ar". The same pair is then inserted again with
    // another quantity, which a plain insert must refuse.
    attendre(base.inserer(base.soldes(),
        Changement<Solde>()
            .avec(&Solde::agenceId, QStringLiteral("ag"))
            .avec(&Solde::articleId, QStringLiteral("ar"))
            .avec(&Solde::quantite, QStringLiteral("1"))));
    EXPECT_THROW(attendre(base.inserer(base.soldes(),
                     Changement<Solde>()
                         .avec(&Solde::agenceId, QStringLiteral("ag"))
                         .avec(&Solde::articleId, QStringLiteral("ar"))
                         .avec(&Solde::quantite, QStringLiteral("2")))),
        ErreurBase);
    // The upsert replaces the value and adds no row.
    attendre(base.insererOuMettreAJour(base.soldes(),
        Changement<Solde>()
            .avec(&Solde::agenceId, QStringLiteral("ag"))
            .avec(&Solde::articleId, QStringLiteral("ar"))
            .avec(&Solde::quantite, QStringLiteral("2"))));
    // Comparing the full result proves both points: a single row, and the new quantity 2 in place
    // of 1.
    EXPECT_EQ(b.brut(QStringLiteral("SELECT quantite FROM soldes")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("2") } }));
}

// Partial updates write their present slots only.
TEST(Ecriture, MiseAJourPartielle)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.inserer(base.ventes(), venteComplete()));
    // Holds etat alone. It would be refused as an insert, but the update below applies it to the
    // sale already stored.
    Changement<Vente> etat;
    etat.avec(&Vente::etat, QStringLiteral("envoyee"));
    EXPECT_EQ(etat.colonnes().size(), 1u);
    // The returned 1 matches the single sale selected by its id.
    EXPECT_EQ(attendre(base.mettreAJour(base.ventes(), etat, base.ventes().col(&Vente::id).egal(texte))), 1);
    const auto vente = attendre(base.lireUn(Select(base.ventes()).filtrer(base.ventes().col(&Vente::id).egal(texte))));
    // The read gives an optional value, so the test must stop here if no row was found, before it
    // is dereferenced.
    ASSERT_TRUE(vente);
    EXPECT_EQ(vente->etat, QStringLiteral("envoyee"));
    // Columns absent from the change set must keep the values of the original insert, and not fall
    // back to null or a default.
    EXPECT_EQ(vente->numero, texte);
    EXPECT_EQ(vente->venduLe, instant);
}
