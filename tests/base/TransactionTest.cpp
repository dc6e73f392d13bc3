/*
 * Checks what commits and rollbacks leave in the database, and when live queries report them.
 * Transactions and savepoints run as lambdas that receive a Transaction: a normal return keeps the
 * work, an exception undoes it. Live queries answer later through the event loop, so the tests
 * wait for a count or state and then, where nothing more may come, let the loop turn before
 * checking again. The emission counts include the first result, which arrives without any write.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"

namespace
{
// Sets just the id and a fixed name, which is enough for an insert. Two calls with the same id
// therefore collide on the primary key.
Changement<Client> client(const char *id)
{
    return Changement<Client>().avec(&Client::id, QString::fromUtf8(id)).avec(&Client::nom, QStringLiteral("Client"));
}

// Gives the ids present as one sorted string, such as "a,d,e". group_concat yields NULL over no
// rows, hence the coalesce to an empty string.
QString clients(const BaseTemporaire &b)
{
    return b.valeurBrute(
        QStringLiteral("SELECT coalesce(group_concat(id, ','), '') FROM (SELECT id FROM clients ORDER BY id)"));
}

// Counts the change signals of a live query.
template <class T> struct Ecoute {
    // The slot captures this, so the object must stay at its address for as long as the query can
    // emit.
    explicit Ecoute(Vivant<T> *v)
        : vivant(v)
    {
        QObject::connect(v, &RequeteVivante::change, v, [this] { ++emissions; });
    }
    Vivant<T> *vivant;
    int emissions = 0;
};
} // namespace

// A failing savepoint rolls back alone; the transaction goes on and commits the rest.
TEST(Transaction, SavepointsImbriques)
{
    BaseTemporaire b;
    Base &base = b.base();
    // The value returned by the body comes out as the result of the awaited transaction.
    const auto resultat = attendre(base.transaction([](Transaction &t) {
        t.inserer(t.schema().clients(), client("a"));
        // The savepoint passes the exception on after undoing its own work. Caught here, it stops;
        // let through, it would leave the outer body and undo "a" as well.
        try {
            t.savepoint([](Transaction &t2) {
                t2.inserer(t2.schema().clients(), client("b"));
                // This inner savepoint ends normally, yet "c" is still lost, because the savepoint
                // around it throws on the next line.
                t2.savepoint([](Transaction &t3) { t3.inserer(t3.schema().clients(), client("c")); });
                throw std::runtime_error("refus");
            });
        } catch (const std::runtime_error &) {
        }
        // A savepoint also hands back its body's value. It opens on the same transaction right
        // after the failed one.
        const int n = t.savepoint([](Transaction &t2) {
            t2.inserer(t2.schema().clients(), client("d"));
            return 4;
        });
        t.inserer(t.schema().clients(), client("e"));
        return n;
    }));
    EXPECT_EQ(resultat, 4);
    // "b" and "c" went with the failed savepoint; "a", "d" and "e" were written outside it.
    EXPECT_EQ(clients(b), QStringLiteral("a,d,e"));

    // An error leaving the body undoes everything, released savepoints included.
    EXPECT_THROW(attendre(base.transaction([](Transaction &t) {
        // "f" is released into the transaction, not committed, so the key collision on the next
        // insert removes it too.
        t.savepoint([](Transaction &t2) { t2.inserer(t2.schema().clients(), client("f")); });
        t.inserer(t.schema().clients(), client("a")); // duplicate key
    })),
        ErreurBase);
    EXPECT_EQ(clients(b), QStringLiteral("a,d,e"));
}

// A live query emits when listened to, once per commit, never after a rollback or for other tables.
TEST(Vivante, EmissionsApresChaqueCommit)
{
    BaseTemporaire b;
    Base &base = b.base();
    QObject parent;
    Ecoute ecoute(base.surveiller(Select(base.clients()).trierPar(base.clients().col(&Client::id).asc()), &parent));
    // The result can arrive only once the event loop runs, so the query is still loading here.
    EXPECT_TRUE(ecoute.vivant->enChargement());
    // The first emission carries the empty result. Later counts are therefore one higher than the
    // number of commits that touched clients.
    ASSERT_TRUE(attendreQue([&] { return ecoute.emissions == 1; }));
    EXPECT_TRUE(ecoute.vivant->valeur().empty());

    // Two writes, one commit: one emission.
    attendre(base.transaction([](Transaction &t) {
        t.inserer(t.schema().clients(), client("a"));
        t.inserer(t.schema().clients(), client("b"));
    }));
    ASSERT_TRUE(attendreQue([&] { return ecoute.emissions == 2; }));
    // Leaves time for a surplus emission to show up; the wait above stops as soon as the count
    // reaches 2.
    laisserTourner();
    EXPECT_EQ(ecoute.emissions, 2);
    EXPECT_EQ(ecoute.vivant->valeur().size(), 2u);

    // Rolled back, or only a savepoint that was rolled back, or another table: nothing.
    EXPECT_THROW(attendre(base.transaction([](Transaction &t) {
        t.inserer(t.schema().clients(), client("c"));
        throw std::runtime_error("abandon");
    })),
        std::runtime_error);
    // This transaction does commit, but its only lasting write is to fournisseurs. The insert into
    // clients went with its savepoint, so it must not count as a change to that table.
    attendre(base.transaction([](Transaction &t) {
        t.inserer(t.schema().fournisseurs(),
            Changement<Fournisseur>()
                .avec(&Fournisseur::id, QStringLiteral("f"))
                .avec(&Fournisseur::nom, QStringLiteral("F")));
        try {
            t.savepoint([](Transaction &t2) {
                t2.inserer(t2.schema().clients(), client("d"));
                throw std::runtime_error("non");
            });
        } catch (const std::runtime_error &) {
        }
    }));
    laisserTourner();
    EXPECT_EQ(ecoute.emissions, 2);

    // Emptying the database is a commit like any other.
    attendre(base.viderDonnees());
    ASSERT_TRUE(attendreQue([&] { return ecoute.emissions == 3; }));
    EXPECT_TRUE(ecoute.vivant->valeur().empty());
}

// Commits that arrive while a run is under way give one more run, not one each.
TEST(Vivante, RelancesRegroupees)
{
    BaseTemporaire b;
    Base &base = b.base();
    QObject parent;
    Ecoute ecoute(base.surveiller(Select(base.clients()), &parent));
    ASSERT_TRUE(attendreQue([&] { return ecoute.emissions == 1; }));
    // All five writes are started before the first is awaited, so commits can land while the query
    // is running.
    std::vector<QCoro::Task<qint64>> ecritures;
    for (const char *id : { "a", "b", "c", "d", "e" })
        ecritures.push_back(base.inserer(base.clients(), client(id)));
    // A QCoro task can be moved but not copied, hence the move into the wait.
    for (auto &e : ecritures)
        (void)attendre(std::move(e));
    // Waits for the content and not for a count, since the number of runs depends on timing.
    ASSERT_TRUE(attendreQue([&] { return ecoute.vivant->valeur().size() == 5u; }));
    laisserTourner();
    // At most the initial result, a run already under way and one more that covers the rest. One
    // run per commit would give 6.
    EXPECT_LE(ecoute.emissions, 3);
    EXPECT_EQ(ecoute.vivant->valeur().size(), 5u);
}

// A live single row: none while absent, then the value after each commit.
TEST(Vivante, LigneUniqueEtJointureExterne)
{
    BaseTemporaire b;
    Base &base = b.base();
    QObject parent;
    const auto &m = base.meta();
    Ecoute cle(
        base.surveillerUn(Select(m).filtrer(m.col(&MetaData::cle).egal(QStringLiteral("agence_courante"))), &parent));
    // Having a value means that the query has answered. The answer itself is an optional, empty
    // while no row matches.
    ASSERT_TRUE(attendreQue([&] { return cle.vivant->aUneValeur(); }));
    EXPECT_FALSE(cle.vivant->valeur().has_value());
    attendre(base.ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("A")));
    ASSERT_TRUE(attendreQue([&] { return cle.emissions == 2; }));
    ASSERT_TRUE(cle.vivant->valeur().has_value());
    EXPECT_EQ(cle.vivant->valeur()->valeur, QStringLiteral("A"));

    const auto &a = base.articles();
    const auto &s = base.soldes();
    attendre(base.transaction([](Transaction &t) {
        const auto &sc = t.schema();
        t.inserer(sc.articles(),
            Changement<Article>()
                .avec(&Article::id, QStringLiteral("a1"))
                .avec(&Article::nom, QStringLiteral("Avec"))
                .avec(&Article::nature, QStringLiteral("m"))
                .avec(&Article::uniteBase, QStringLiteral("u")));
        t.inserer(sc.articles(),
            Changement<Article>()
                .avec(&Article::id, QStringLiteral("a2"))
                .avec(&Article::nom, QStringLiteral("Sans"))
                .avec(&Article::nature, QStringLiteral("m"))
                .avec(&Article::uniteBase, QStringLiteral("u")));
        t.inserer(sc.soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, QStringLiteral("ag"))
                .avec(&Solde::articleId, QStringLiteral("a1"))
                .avec(&Solde::quantite, QStringLiteral("3")));
    }));
    // The agency test belongs to the join condition. As a filter it would remove article "a2",
    // whose balance columns are all null.
    auto requete = jointure(a).gauche(s,
        s.col(&Solde::articleId).egalColonne(a.col(&Article::id))
            && s.col(&Solde::agenceId).egal(QStringLiteral("ag")));
    // Sorting by name puts "Avec" (a1) before "Sans" (a2), which the indexes below depend on.
    requete.trierPar(a.col(&Article::nom).asc());
    const auto lignes = attendre(base.lire(requete));
    ASSERT_EQ(lignes.size(), 2u);
    ASSERT_TRUE(std::get<1>(lignes[0]).has_value());
    EXPECT_EQ(std::get<1>(lignes[0])->quantite, QStringLiteral("3"));
    EXPECT_EQ(std::get<0>(lignes[1]).id, QStringLiteral("a2"));
    EXPECT_FALSE(std::get<1>(lignes[1]).has_value());
    // Reading does not use up the query object: the same one can run again.
    EXPECT_EQ(attendre(base.lire(requete)).size(), 2u);
}

// A live query on a database that cannot open carries the error.
TEST(Vivante, Erreur)
{
    QTemporaryDir dossier;
    // 200 bytes of 'x' lack the header that SQLite expects, so the file exists but cannot be
    // opened as a database.
    QFile f(dossier.filePath(Base::nomFichier));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
    f.close();
    auto base = Base::surFichier(f.fileName());
    QObject parent;
    // Creating the live query does not throw. The failure arrives later as its state, and loading
    // must end in that case too.
    auto *v = base->soldesAgence(QStringLiteral("ag"), &parent);
    ASSERT_TRUE(attendreQue([&] { return !v->enChargement(); }));
    EXPECT_TRUE(v->aUneErreur());
    EXPECT_FALSE(v->erreur().isEmpty());
}
