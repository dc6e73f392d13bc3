/*
 * Checks the shared queries against a temporary database: articles at the till, sale numbers,
 * emptying the data, the queue of operations, the sales of a day and the figures of the dashboard.
 * Tests fill the tables through transactions, run one query and compare its rows, often with their
 * order. Answers given once are awaited with attendre. Live queries go through valeurDe, which
 * waits for loading to end and returns a reference into the query object, so that object and its
 * parent must outlive the use of the result.
 */
#include <QSet>
#include <algorithm>
#include <ctime>
#include <map>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "FuseauHoraire.h"
#include "donnees/requetes/RequetesTableau.h"

using namespace Qt::StringLiterals;

namespace
{
// The agency being asked about; rows of "ag2" are there to prove that other agencies are left out.
const QString ag = QStringLiteral("ag1");

// Writes the least an article needs. Without a reference the slot stays absent, so the column
// takes its own default instead of a value given here.
void article(Transaction &t, const char *id, const char *nom, bool actif = true, const char *reference = nullptr)
{
    auto c = Changement<Article>()
                 .avec(&Article::id, QString::fromUtf8(id))
                 .avec(&Article::nom, QString::fromUtf8(nom))
                 .avec(&Article::nature, QStringLiteral("marchandise"))
                 .avec(&Article::uniteBase, QStringLiteral("u"));
    c.avec(&Article::actif, actif);
    if (reference)
        c.avec(&Article::reference, QString::fromUtf8(reference));
    t.inserer(t.schema().articles(), c);
}

// The id also serves as the name. The factor is passed on as text, byte for byte, since the tests
// on order depend on its exact characters.
void conditionnement(Transaction &t, const char *id, const char *article, const char *facteur, bool base)
{
    auto c = Changement<Conditionnement>()
                 .avec(&Conditionnement::id, QString::fromUtf8(id))
                 .avec(&Conditionnement::articleId, QString::fromUtf8(article))
                 .avec(&Conditionnement::nom, QString::fromUtf8(id))
                 .avec(&Conditionnement::facteur, QString::fromUtf8(facteur));
    c.avec(&Conditionnement::estUniteBase, base);
    t.inserer(t.schema().conditionnements(), c);
}

// Each test gets a new fixture object, and with it its own database filled by SetUp, so rows added
// by one test are not seen by the next.
class Caisse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each article stands for one situation: a1 has a base, other packagings and stock; a2 has
        // stock elsewhere; a3 is inactive; a4 has no base packaging; a5 has a reference that
        // differs from its name.
        attendre(b.base().transaction([](Transaction &t) {
            article(t, "a1", "Grand ABCD", true, "R1");
            conditionnement(t, "a1-base", "a1", "1", true);
            conditionnement(t, "a1-dix", "a1", "10", false);
            conditionnement(t, "a1-deux", "a1", "2", false);
            t.inserer(t.schema().soldes(),
                Changement<Solde>()
                    .avec(&Solde::agenceId, ag)
                    .avec(&Solde::articleId, QStringLiteral("a1"))
                    .avec(&Solde::quantite, QStringLiteral("5")));
            // Same table but another agency, to show that stock is looked up by agency as well as
            // by article. The row is written before article a2 exists, which the table accepts.
            t.inserer(t.schema().soldes(),
                Changement<Solde>()
                    .avec(&Solde::agenceId, QStringLiteral("ag2"))
                    .avec(&Solde::articleId, QStringLiteral("a2"))
                    .avec(&Solde::quantite, QStringLiteral("9")));
            article(t, "a2", "Éclair au café");
            conditionnement(t, "a2-base", "a2", "1", true);
            article(t, "a3", "Inactif", false);
            conditionnement(t, "a3-base", "a3", "1", true);
            article(t, "a4", "Sans base");
            conditionnement(t, "a4-carton", "a4", "12", false);
            article(t, "a5", "Zèbre", true, "X-1");
            conditionnement(t, "a5-base", "a5", "1", true);
        }));
    }

    // Keeps the names in the order of the query, so a comparison checks the sorting along with the
    // choice of articles.
    QStringList noms(std::optional<QString> recherche)
    {
        QStringList n;
        for (const auto &a : attendre(b.base().articlesCaisse(ag, std::move(recherche))))
            n << a.article.nom;
        return n;
    }

    BaseTemporaire b;
};
} // namespace

// Search by lower-cased name (accents included) or by the exact reference; blanks mean no search.
TEST_F(Caisse, Recherche)
{
    // The order follows the bytes of the names: "É" starts with the byte C3 in UTF-8, after the 5A
    // of "Z", so Éclair comes last and not between the others.
    const QStringList tous{ QStringLiteral("Grand ABCD"), QStringLiteral("Zèbre"), QStringLiteral("Éclair au café") };
    // Names match on any part and in any case, accents included: "zÈb" finds "Zèbre". A reference
    // must match whole and with its case once the blanks around it are removed, so "  X-1 " finds
    // it and "x-1" does not. "inactif" and "sans" do match names, but those articles are never
    // offered. "a_d" is met by the letters "and" in "grand abcd".
    const struct {
        std::optional<QString> recherche;
        QStringList attendus;
    } cas[] = {
        { std::nullopt, tous },
        { QStringLiteral("   "), tous },
        { QStringLiteral("abc"), { QStringLiteral("Grand ABCD") } },
        { QStringLiteral("éclair"), { QStringLiteral("Éclair au café") } },
        { QStringLiteral("ÉCLAIR AU CAFÉ"), { QStringLiteral("Éclair au café") } },
        { QStringLiteral("zÈb"), { QStringLiteral("Zèbre") } },
        { QStringLiteral("  X-1 "), { QStringLiteral("Zèbre") } },
        { QStringLiteral("x-1"), {} },
        { QStringLiteral("R1"), { QStringLiteral("Grand ABCD") } },
        { QStringLiteral("inactif"), {} },
        { QStringLiteral("sans"), {} },
        { QStringLiteral("a_d"), { QStringLiteral("Grand ABCD") } }, // "_" stays a wildcard
    };
    for (const auto &c : cas)
        EXPECT_EQ(noms(c.recherche), c.attendus) << c.recherche.value_or(QStringLiteral("<none>")).toStdString();
}

// Base packaging, the others in text order of their factor, stock present or absent.
TEST_F(Caisse, ConditionnementsEtStock)
{
    const auto articles = attendre(b.base().articlesCaisse(ag, std::nullopt));
    // Three of the five remain: a3 is inactive and a4 has no base packaging. The test stops here
    // on another count, because the lines below index the list.
    ASSERT_EQ(articles.size(), 3u);
    const ArticleCaisse &grand = articles[0];
    EXPECT_EQ(grand.conditionnementBase.id, QStringLiteral("a1-base"));
    ASSERT_EQ(grand.autresConditionnements.size(), 2u);
    // As texts, "10" comes before "2" because its first character is smaller; an order by number
    // would swap them.
    EXPECT_EQ(grand.autresConditionnements[0].facteur, QStringLiteral("10"));
    EXPECT_EQ(grand.autresConditionnements[1].facteur, QStringLiteral("2"));
    EXPECT_EQ(grand.stock, QStringLiteral("5"));
    // a2 has a balance at another agency only.
    EXPECT_EQ(articles[2].article.id, QStringLiteral("a2"));
    // No balance is reported as no value, which a caller can tell from a stock of zero.
    EXPECT_FALSE(articles[2].stock.has_value());
    EXPECT_TRUE(articles[2].autresConditionnements.empty());
}

// The other packagings in the order SQLite gives texts (their UTF-8 bytes), whatever the order they were stored in:
// U+FF11 comes before U+1D7CF there, though not in UTF-16.
TEST_F(Caisse, ConditionnementsDansLOrdreDuTexteDeLeurFacteur)
{
    // The two long entries are digits outside ASCII, given by their UTF-8 bytes. EF sorts before
    // F0, so U+FF11 must come first. In a QString, U+1D7CF starts with the surrogate D835, which
    // is below FF11, so sorting with QString comparison would swap the last two.
    const char *facteurs[] = { "6", "\xF0\x9D\x9F\x8F", "12", "\xEF\xBC\x91", "2" };
    attendre(b.base().transaction([&](Transaction &t) {
        article(t, "a6", "Ordre");
        conditionnement(t, "a6-base", "a6", "1", true);
        for (const char *facteur : facteurs) {
            // Kept in a variable because conditionnement receives a bare pointer, which must stay
            // valid during the call.
            const QByteArray id = QByteArray("a6-") + facteur;
            conditionnement(t, id.constData(), "a6", facteur, false);
        }
    }));
    // The search narrows the list to a6, since no name in the fixture contains "ordre".
    const auto articles = attendre(b.base().articlesCaisse(ag, QStringLiteral("ordre")));
    ASSERT_EQ(articles.size(), 1u);
    QStringList ordre;
    for (const Conditionnement &c : articles[0].autresConditionnements)
        ordre << c.facteur;
    EXPECT_EQ(ordre,
        QStringList(
            { u"12"_s, u"2"_s, u"6"_s, QString::fromUtf8("\xEF\xBC\x91"), QString::fromUtf8("\xF0\x9D\x9F\x8F") }));
}

// At most 200 articles, counted before those without a base packaging are left out.
TEST_F(Caisse, Limite)
{
    attendre(b.base().transaction([](Transaction &t) {
        for (int i = 0; i < 210; ++i) {
            // Starting at 1000 gives all ids the same length, so their text order is their numeric
            // order: n1000 to n1209. "Article ..." also sorts before the names of the fixture, so
            // these rows fill the limit.
            const QByteArray id = "n" + QByteArray::number(1000 + i);
            const QByteArray nom = QByteArray("Article ") + id;
            const QByteArray base = id + QByteArray("-b");
            article(t, id.constData(), nom.constData());
            // Only the first article, n1000, gets a packaging that is not a base.
            conditionnement(t, base.constData(), id.constData(), "1", i != 0);
        }
    }));
    const auto liste = attendre(b.base().articlesCaisse(ag, std::nullopt));
    // The limit takes n1000 to n1199, then n1000 is dropped, which leaves 199. Counting after the
    // drop would give 200.
    EXPECT_EQ(liste.size(), 199u);
    EXPECT_EQ(liste.front().article.id, QStringLiteral("n1001"));
}

// Sale numbers: padded to six digits, longer when needed; a bad counter fails the whole transaction.
TEST(NumeroVente, Compteur)
{
    BaseTemporaire b;
    Base &base = b.base();
    // Each call runs in a transaction of its own, so the next number has to come from what the
    // previous one stored.
    const auto numero = [&] {
        return attendre(base.transaction([](Transaction &t) { return t.prochainNumero(QStringLiteral("V7")); }));
    };
    EXPECT_EQ(numero(), QStringLiteral("V7-000001"));
    // The counter holds the last number given out, not the next one, under a key that ends with
    // the prefix of the sale numbers.
    EXPECT_EQ(attendre(base.lireMeta(QStringLiteral("sequence_vente:V7"))), QStringLiteral("1"));
    EXPECT_EQ(numero(), QStringLiteral("V7-000002"));
    attendre(base.ecrireMeta(QStringLiteral("sequence_vente:V7"), QStringLiteral("999999")));
    // 999999 + 1 has seven digits; the padding sets a minimum width and cuts nothing off.
    EXPECT_EQ(numero(), QStringLiteral("V7-1000000"));
    EXPECT_EQ(attendre(base.lireMeta(QStringLiteral("sequence_vente:V7"))), QStringLiteral("1000000"));

    // Only plain digits are accepted, so a sign, a blank or a decimal point is an error. The last
    // value still fits in 64 bits but has no successor, and the one before it does not fit at all.
    for (const char *corrompu :
        { "abc", "12a", "", " 3", "-3", "1.5", "99999999999999999999", "9223372036854775807" }) {
        SCOPED_TRACE(corrompu);
        attendre(base.ecrireMeta(QStringLiteral("sequence_vente:V8"), QString::fromUtf8(corrompu)));
        // The client is inserted before the number is asked for, so that there is a write to undo
        // when prochainNumero throws.
        EXPECT_THROW(attendre(base.transaction([](Transaction &t) {
            t.inserer(t.schema().clients(),
                Changement<Client>().avec(&Client::id, QStringLiteral("c")).avec(&Client::nom, QStringLiteral("C")));
            return t.prochainNumero(QStringLiteral("V8"));
        })),
            ErreurFormat);
        // The bad counter is left as found and not restarted, because starting again at 1 could
        // give out a number twice.
        EXPECT_EQ(attendre(base.lireMeta(QStringLiteral("sequence_vente:V8"))), QString::fromUtf8(corrompu));
        EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM clients")), QStringLiteral("0"));
    }
}

namespace
{
// Serves directly as the body of a transaction. It writes one row in each of four tables and seven
// keys in meta, counts that the tests below rely on.
void remplir(Transaction &t)
{
    const auto &s = t.schema();
    const auto instant = QDateTime::fromSecsSinceEpoch(1);
    t.inserer(s.agences(), Changement<Agence>().avec(&Agence::id, ag).avec(&Agence::nom, QStringLiteral("A")));
    article(t, "a", "A");
    t.inserer(s.ventes(),
        Changement<Vente>()
            .avec(&Vente::id, QStringLiteral("v"))
            .avec(&Vente::numero, QStringLiteral("V-1"))
            .avec(&Vente::agenceId, ag)
            .avec(&Vente::devise, QStringLiteral("USD"))
            .avec(&Vente::total, 1)
            .avec(&Vente::paye, 1)
            .avec(&Vente::rendu, 0)
            .avec(&Vente::resteDu, 0)
            .avec(&Vente::venduLe, instant)
            .avec(&Vente::etat, QStringLiteral("locale")));
    t.inserer(s.operations(),
        Changement<Operation>()
            .avec(&Operation::id, QStringLiteral("o"))
            .avec(&Operation::type, QStringLiteral("vente.creer"))
            .avec(&Operation::payload, QStringLiteral("{}"))
            .avec(&Operation::creeLe, instant));
    // Several keys come close to the counters on purpose. "sequenceXvente:V7" would match a LIKE
    // pattern in which "_" stands for any character, and "sequence_vente" lacks the colon; neither
    // may be taken for a counter.
    for (const char *cle :
        { "curseur", "droits", "taux", "sequence_vente:V7", "sequence_vente:", "sequenceXvente:V7", "sequence_vente" })
        t.ecrireMeta(QString::fromUtf8(cle), QStringLiteral("12"));
}
} // namespace

// Everything goes but the sale-number counters, recognised by their exact prefix.
TEST(Vider, GardeSeulementLesCompteurs)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.transaction(remplir));
    attendre(base.viderDonnees());
    // Goes through the tables of the schema and not just those filled by remplir, so a table added
    // to the schema later is checked as well.
    for (const auto *table : base.tables()) {
        if (!(*table == base.meta())) {
            EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table->nomReel())),
                QStringLiteral("0"));
        }
    }
    // The inner query sorts the rows first, so that the joined text is the same each time. The
    // bare prefix "sequence_vente:" counts as a counter and stays.
    EXPECT_EQ(b.valeurBrute(QStringLiteral(
                  "SELECT group_concat(cle || '=' || valeur, ' ') FROM (SELECT * FROM meta ORDER BY cle)")),
        QStringLiteral("sequence_vente:=12 sequence_vente:V7=12"));
    // Emptying touches rows only. If the version number were lost, the next opening would take the
    // file for an older one.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("PRAGMA user_version")), QStringLiteral("4"));
}

// All or nothing: a failure part-way keeps every row.
TEST(Vider, ToutOuRien)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.transaction(remplir));
    (void)b.brut(QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON meta BEGIN SELECT RAISE(ABORT, 'refus'); END;"));
    // The trigger makes any delete in meta fail. Whatever had been deleted from other tables by
    // then must come back, and all seven keys must remain, including those that are not counters.
    EXPECT_THROW(attendre(base.viderDonnees()), ErreurBase);
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM ventes")), QStringLiteral("1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM operations")), QStringLiteral("1"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM meta")), QStringLiteral("7"));
}

// Pending operations in queue order after a position; marking the record an operation created.
TEST(Operations, EnAttenteEtMarquage)
{
    BaseTemporaire b;
    Base &base = b.base();
    attendre(base.transaction([](Transaction &t) {
        const auto &s = t.schema();
        // Waiting operations stand at positions 1, 3 and 6, with each of the other states in
        // between, so that a filter on state and the order of the queue are tested together.
        const char *statuts[] = { "en_attente", "envoyee", "en_attente", "refusee", "abandonnee", "en_attente" };
        for (int i = 0; i < 6; ++i) {
            auto c = Changement<Operation>()
                         .avec(&Operation::id, QStringLiteral("o%1").arg(i + 1))
                         .avec(&Operation::type, QStringLiteral("t"))
                         .avec(&Operation::payload, QStringLiteral("{}"))
                         .avec(&Operation::creeLe, QDateTime::fromSecsSinceEpoch(i));
            // The position is not given, so the database assigns it, and inserer returns it; the
            // update below uses it to find the row.
            const qint64 ordre = t.inserer(s.operations(), c);
            // A new operation is written without a state, as in remplir, so the state of the case
            // is set by a second statement.
            Changement<Operation> statut;
            statut.avec(&Operation::statut, QString::fromUtf8(statuts[i]));
            t.mettreAJour(s.operations(), statut, s.operations().col(&Operation::ordre).egal(ordre));
        }
        // The sale, the purchase and the payment all have the same id, "id". A mark that picked
        // the wrong table would therefore change a visible state instead of finding no row.
        const auto instant = QDateTime::fromSecsSinceEpoch(1);
        t.inserer(s.ventes(),
            Changement<Vente>()
                .avec(&Vente::id, QStringLiteral("id"))
                .avec(&Vente::numero, QStringLiteral("V-1"))
                .avec(&Vente::agenceId, ag)
                .avec(&Vente::devise, QStringLiteral("USD"))
                .avec(&Vente::total, 1)
                .avec(&Vente::paye, 1)
                .avec(&Vente::rendu, 0)
                .avec(&Vente::resteDu, 0)
                .avec(&Vente::venduLe, instant)
                .avec(&Vente::etat, QStringLiteral("refusee")));
        t.inserer(s.achats(),
            Changement<Achat>()
                .avec(&Achat::id, QStringLiteral("id"))
                .avec(&Achat::agenceId, ag)
                .avec(&Achat::totalPrincipal, 1)
                .avec(&Achat::resteDuPrincipal, 0)
                .avec(&Achat::acheteLe, instant)
                .avec(&Achat::etat, QStringLiteral("refusee")));
        t.inserer(s.reglementsClients(),
            Changement<ReglementsClient>()
                .avec(&ReglementsClient::id, QStringLiteral("id"))
                .avec(&ReglementsClient::clientId, QStringLiteral("c"))
                .avec(&ReglementsClient::montant, 1)
                .avec(&ReglementsClient::devise, QStringLiteral("USD"))
                .avec(&ReglementsClient::regleLe, instant)
                .avec(&ReglementsClient::etat, QStringLiteral("refusee")));
    }));
    const auto ids = [&](qint64 limite, qint64 apres) {
        QStringList l;
        for (const auto &o : attendre(base.operationsEnAttente(limite, apres)))
            l << o.id;
        return l.join(u',');
    };
    // The first argument limits the number of rows and the second is the position to start after;
    // 0 comes before the first operation.
    EXPECT_EQ(ids(1000000, 0), QStringLiteral("o1,o3,o6"));
    EXPECT_EQ(ids(1, 0), QStringLiteral("o1"));
    // The position itself is excluded: o3 stands at 3 and is not returned, so a caller can pass
    // the last position it has handled.
    EXPECT_EQ(ids(100, 3), QStringLiteral("o6"));

    // Reads the three states in one text, in the order sales, purchases, payments. Each table
    // holds a single row, which the inner queries rely on.
    const auto etats = [&] {
        return b.valeurBrute(QStringLiteral("SELECT (SELECT etat FROM ventes) || ',' || (SELECT etat FROM achats) || "
                                            "',' || (SELECT etat FROM reglements_clients)"));
    };
    // These types have no state to mark in the three tables. The call must end without an error
    // and change nothing.
    for (const char *type : { "lot.creer", "client.creer", "fournisseur.creer" })
        attendre(base.marquerEntite(QString::fromUtf8(type), QStringLiteral("id"), QStringLiteral("locale")));
    EXPECT_EQ(etats(), QStringLiteral("refusee,refusee,refusee"));
    // The type of the operation chooses the table and the state is written as given. Three
    // different states are used so that a mix-up between tables would show.
    attendre(base.marquerEntite(QStringLiteral("vente.creer"), QStringLiteral("id"), QStringLiteral("locale")));
    attendre(base.marquerEntite(QStringLiteral("achat.creer"), QStringLiteral("id"), QStringLiteral("abandonnee")));
    attendre(
        base.marquerEntite(QStringLiteral("reglement_client.creer"), QStringLiteral("id"), QStringLiteral("envoyee")));
    EXPECT_EQ(etats(), QStringLiteral("locale,abandonnee,envoyee"));
}

namespace
{
// Builds a time in the local zone in force, so in DuJour it must be called after the zone has been
// set.
QDateTime local(int annee, int mois, int jour, int heure, int minute)
{
    return QDateTime(QDate(annee, mois, jour), QTime(heure, minute), Qt::LocalTime);
}

// Lets events run until the query has its first result. If that takes too long, the test is marked
// as failed but goes on with the value as it is. The result is a reference, so the query object
// must still exist when it is used.
template <class T> const T &valeurDe(Vivant<T> *v)
{
    EXPECT_TRUE(attendreQue([&] { return !v->enChargement(); }));
    return v->valeur();
}
} // namespace

// The day of ventesDu runs from local midnight to the next local midnight, also across a clock change.
TEST(Ventes, DuJour)
{
    // Comes first, since the times of the sales and the limits of the day both depend on the local
    // zone.
    FuseauHoraire paris("Europe/Paris");
    BaseTemporaire b;
    Base &base = b.base();
    // The sales lie close to both ends of the day: one minute before it, on its first instant, in
    // its last minute, and on the first instant of the next day. The one at 00:30 falls in the
    // hour that a fixed length of 24 hours would add.
    const struct {
        const char *id;
        QDateTime quand;
    } ventes[] = {
        { "veille", local(2026, 3, 28, 23, 59) },
        { "minuit", local(2026, 3, 29, 0, 0) },
        { "soir", local(2026, 3, 29, 23, 59) },
        { "lendemain", local(2026, 3, 30, 0, 0) },
        { "lendemain0030", local(2026, 3, 30, 0, 30) },
    };
    attendre(base.transaction([&](Transaction &t) {
        for (const auto &v : ventes)
            t.inserer(t.schema().ventes(),
                Changement<Vente>()
                    .avec(&Vente::id, QString::fromUtf8(v.id))
                    .avec(&Vente::numero, QStringLiteral("N"))
                    .avec(&Vente::agenceId, ag)
                    .avec(&Vente::devise, QStringLiteral("USD"))
                    .avec(&Vente::total, 1)
                    .avec(&Vente::paye, 1)
                    .avec(&Vente::rendu, 0)
                    .avec(&Vente::resteDu, 0)
                    .avec(&Vente::venduLe, v.quand)
                    .avec(&Vente::etat, QStringLiteral("locale")));
        // The right day but the wrong agency, so only the filter on agency can leave it out.
        t.inserer(t.schema().ventes(),
            Changement<Vente>()
                .avec(&Vente::id, QStringLiteral("autre"))
                .avec(&Vente::numero, QStringLiteral("N"))
                .avec(&Vente::agenceId, QStringLiteral("ag2"))
                .avec(&Vente::devise, QStringLiteral("USD"))
                .avec(&Vente::total, 1)
                .avec(&Vente::paye, 1)
                .avec(&Vente::rendu, 0)
                .avec(&Vente::resteDu, 0)
                .avec(&Vente::venduLe, local(2026, 3, 29, 12, 0))
                .avec(&Vente::etat, QStringLiteral("locale")));
    }));
    // Declared after the database, so it is destroyed before it, and the live queries it owns end
    // while the database still exists.
    QObject parent;
    // 29 March 2026 has 23 hours in Paris: "24 hours after midnight" would reach 01:00 on the 30th.
    const auto &du29 = valeurDe(base.ventesDu(ag, local(2026, 3, 29, 23, 59), &parent));
    QStringList ids;
    for (const auto &v : du29)
        ids << v.id;
    // The latest sale comes first. Midnight at the start belongs to the day and midnight at the
    // end does not.
    EXPECT_EQ(ids.join(u','), QStringLiteral("soir,minuit"));
}

// Sold lines leave out cancelled sales and refused or abandoned ones.
TEST(Ventes, LignesVendues)
{
    BaseTemporaire b;
    Base &base = b.base();
    const auto debut = QDateTime::fromSecsSinceEpoch(1000);
    // One sale for each state and one cancelled, all late enough except the last. "locale" lies
    // exactly on the starting second, 1000, and must be counted; "avant", one second earlier, must
    // not.
    const struct {
        const char *id;
        const char *statut;
        const char *etat;
        qint64 secondes;
    } ventes[] = { { "locale", "validee", "locale", 1000 },
        { "envoyee", "validee", "envoyee", 2000 },
        { "serveur", "validee", "serveur", 3000 },
        { "annulee", "annulee", "serveur", 3000 },
        { "refusee", "validee", "refusee", 3000 },
        { "abandonnee", "validee", "abandonnee", 3000 },
        { "avant", "validee", "serveur", 999 } };
    attendre(base.transaction([&](Transaction &t) {
        const auto &s = t.schema();
        article(t, "art", "Article");
        article(t, "art2", "Autre");
        qint64 montant = 0;
        for (const auto &v : ventes) {
            auto c = Changement<Vente>()
                         .avec(&Vente::id, QString::fromUtf8(v.id))
                         .avec(&Vente::numero, QStringLiteral("N"))
                         .avec(&Vente::agenceId, ag)
                         .avec(&Vente::devise, QStringLiteral("USD"))
                         .avec(&Vente::total, 1)
                         .avec(&Vente::paye, 1)
                         .avec(&Vente::rendu, 0)
                         .avec(&Vente::resteDu, 0)
                         .avec(&Vente::venduLe, QDateTime::fromSecsSinceEpoch(v.secondes))
                         .avec(&Vente::etat, QString::fromUtf8(v.etat));
            c.avec(&Vente::statut, QString::fromUtf8(v.statut));
            t.inserer(s.ventes(), c);
            // The increment in articleId has to happen before montant is stored below. The calls
            // of a chain are evaluated from left to right, so a sale and its line agree on the
            // same amount: 1 goes to "art", 2 to "art2", 3 to "art" again.
            t.inserer(s.venteLignes(),
                Changement<VenteLigne>()
                    .avec(&VenteLigne::id, QStringLiteral("l-") + QString::fromUtf8(v.id))
                    .avec(&VenteLigne::venteId, QString::fromUtf8(v.id))
                    .avec(&VenteLigne::articleId, ++montant % 2 ? QStringLiteral("art") : QStringLiteral("art2"))
                    .avec(&VenteLigne::conditionnementId, QStringLiteral("c"))
                    .avec(&VenteLigne::quantite, QStringLiteral("1"))
                    .avec(&VenteLigne::prixUnitaire, 1)
                    .avec(&VenteLigne::montant, montant));
        }
    }));
    QObject parent;
    // Each sale's line has its own amount: 1 for the first sale of the table, 2 for the second...; odd amounts sell
    // the first article, even ones the second.
    const auto &lignes = valeurDe(RequetesTableau(base).lignesVenduesDepuis(ag, debut, &parent));
    std::vector<qint64> montants;
    std::map<qint64, QSet<qint64>> cles;
    for (const LigneVendue &ligne : lignes) {
        EXPECT_EQ(ligne.nom, ligne.montant % 2 ? QStringLiteral("Article") : QStringLiteral("Autre"));
        // Grouping by parity is grouping by article, and the set merges equal keys, so its size is
        // the number of different keys seen for one article.
        cles[ligne.montant % 2].insert(ligne.article);
        montants.push_back(ligne.montant);
    }
    // The order of the lines is not part of what is checked, so the amounts are sorted first.
    // Amounts 4 to 7 belong to the cancelled, refused, abandoned and too early sales.
    std::sort(montants.begin(), montants.end());
    EXPECT_EQ(montants, (std::vector<qint64>{ 1, 2, 3 }));
    // One key per article, distinct from the other's.
    ASSERT_EQ(cles.size(), 2u);
    // Two lines, with amounts 1 and 3, share the key of "Article"; "Autre" has one line.
    EXPECT_EQ(cles[0].size(), 1);
    EXPECT_EQ(cles[1].size(), 1);
    EXPECT_NE(*cles[0].begin(), *cles[1].begin());

    // Stock balances joined with their articles, by name.
    attendre(base.transaction([](Transaction &t) {
        // Inactive on purpose: an article no longer sold can still have stock and must be listed.
        article(t, "b", "Beurre", false);
        t.inserer(t.schema().soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, ag)
                .avec(&Solde::articleId, QStringLiteral("b"))
                .avec(&Solde::quantite, QStringLiteral("2")));
        t.inserer(t.schema().soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, ag)
                .avec(&Solde::articleId, QStringLiteral("art"))
                .avec(&Solde::quantite, QStringLiteral("1")));
        // A balance whose article does not exist. The join leaves it out, so three balances give
        // two rows.
        t.inserer(t.schema().soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, ag)
                .avec(&Solde::articleId, QStringLiteral("fantome"))
                .avec(&Solde::quantite, QStringLiteral("1")));
    }));
    const auto &soldes = valeurDe(base.soldesAgence(ag, &parent));
    ASSERT_EQ(soldes.size(), 2u);
    // "Article" comes first although the balance of "Beurre" was stored before it, so the order is
    // that of the names and not of insertion.
    EXPECT_EQ(std::get<0>(soldes[0]).nom, QStringLiteral("Article"));
    EXPECT_EQ(std::get<1>(soldes[1]).quantite, QStringLiteral("2"));
}
