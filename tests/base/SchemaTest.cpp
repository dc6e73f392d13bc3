#include <gtest/gtest.h>

#include "BaseTemporaire.h"

namespace
{
QString colonnesDe(const BaseTemporaire &b, const QString &table)
{
    // name type notnull default pk, one column per line
    QString t;
    // Element 0 of a row is the column's index. It is left out because the order of the lines
    // already shows it.
    for (const auto &l : b.brut(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        t += l[1] + u' ' + l[2] + u' ' + l[3] + u' ' + l[4] + u' ' + l[5] + u'\n';
    return t;
}
} // namespace

// A new file gets exactly the 16 tables and the 6 indexes, the index statements byte for byte.
TEST(Schema, NouveauFichier)
{
    BaseTemporaire b;
    // A new file has no stored cursor, so the read succeeds with an empty optional rather than
    // failing.
    EXPECT_FALSE(attendre(b.base().lireMeta(QStringLiteral("curseur"))).has_value());

    std::vector<QString> tables;
    // The filter drops SQLite's own tables, such as sqlite_sequence, which exists because
    // operations uses AUTOINCREMENT. Ordering by rowid lists the tables as they were created, so
    // the comparison below checks that order too.
    for (const auto &l : b.brut(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
        tables.push_back(l[0]);
    const std::vector<QString> attendues{ QStringLiteral("agences"),
        QStringLiteral("articles"),
        QStringLiteral("categories"),
        QStringLiteral("lots"),
        QStringLiteral("conditionnements"),
        QStringLiteral("soldes"),
        QStringLiteral("clients"),
        QStringLiteral("fournisseurs"),
        QStringLiteral("ventes"),
        QStringLiteral("vente_lignes"),
        QStringLiteral("vente_paiements"),
        QStringLiteral("achats"),
        QStringLiteral("reglements_clients"),
        QStringLiteral("alertes"),
        QStringLiteral("operations"),
        QStringLiteral("meta") };
    EXPECT_EQ(tables, attendues);

    // SQLite's automatic indexes for PRIMARY KEY and UNIQUE have a null sql column. Without that
    // condition they would be mixed in with the six declared ones.
    std::vector<std::vector<QString>> index = b.brut(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
    const std::vector<std::vector<QString>> indexAttendus{
        { QStringLiteral("articles_nom"), QStringLiteral("CREATE INDEX articles_nom ON articles (nom)") },
        { QStringLiteral("articles_reference"),
            QStringLiteral("CREATE INDEX articles_reference ON articles (reference)") },
        { QStringLiteral("conditionnements_article"),
            QStringLiteral("CREATE INDEX conditionnements_article ON conditionnements (article_id)") },
        { QStringLiteral("ventes_agence_date"),
            QStringLiteral("CREATE INDEX ventes_agence_date ON ventes (agence_id, vendu_le)") },
        { QStringLiteral("vente_lignes_vente"),
            QStringLiteral("CREATE INDEX vente_lignes_vente ON vente_lignes (vente_id)") },
        { QStringLiteral("vente_paiements_vente"),
            QStringLiteral("CREATE INDEX vente_paiements_vente ON vente_paiements (vente_id)") }
    };
    EXPECT_EQ(index, indexAttendus);
    // SQLite stores this integer in the file header without interpreting it. A new file must carry
    // the current number at once, not 0.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("PRAGMA user_version")), QStringLiteral("4"));
    // WAL mode is recorded in the file, so it outlives the connection that set it.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
}

// Column types, nullability, defaults and keys as stored by SQLite.
TEST(Schema, DefinitionsDesColonnes)
{
    BaseTemporaire b;
    (void)attendre(b.base().lireMeta(QStringLiteral("x")));
    // For example, "actif INTEGER 1 1 0" means not null, default 1, not part of the key.
    EXPECT_EQ(colonnesDe(b, QStringLiteral("articles")),
        QStringLiteral("id TEXT 1 NULL 1\nnom TEXT 1 NULL 0\nreference TEXT 0 NULL 0\nnature TEXT 1 NULL 0\n"
                       "unite_base TEXT 1 NULL 0\nseuil_alerte TEXT 0 NULL 0\nactif INTEGER 1 1 0\n"
                       "categorie_id TEXT 0 NULL 0\nphoto TEXT 0 NULL 0\n"));
    // The key has two columns, so the last numbers are 1 and 2: agency first, then article.
    EXPECT_EQ(colonnesDe(b, QStringLiteral("soldes")),
        QStringLiteral("agence_id TEXT 1 NULL 1\narticle_id TEXT 1 NULL 2\nquantite TEXT 1 NULL 0\n"));
    // SQLite reports a default as SQL text, so the quotes around 'en_attente' belong to the
    // expected value.
    EXPECT_EQ(colonnesDe(b, QStringLiteral("operations")),
        QStringLiteral("ordre INTEGER 1 NULL 1\nid TEXT 1 NULL 0\ntype TEXT 1 NULL 0\npayload TEXT 1 NULL 0\n"
                       "cree_le INTEGER 1 NULL 0\nstatut TEXT 1 'en_attente' 0\nerreur TEXT 0 NULL 0\n"
                       "essais INTEGER 1 0 0\n"));
    EXPECT_EQ(colonnesDe(b, QStringLiteral("lots")),
        QStringLiteral("id TEXT 1 NULL 1\nnumero TEXT 0 NULL 0\nagence_id TEXT 1 NULL 0\nproduit_id TEXT 1 NULL 0\n"
                       "conditionnement_id TEXT 0 NULL 0\nstatut TEXT 1 NULL 0\nquantite_visee TEXT 1 NULL 0\n"
                       "quantite_obtenue TEXT 0 NULL 0\ncout_prevu INTEGER 1 0 0\ncout_total INTEGER 0 NULL 0\n"
                       "cout_unitaire TEXT 0 NULL 0\ncree_le INTEGER 1 NULL 0\netat TEXT 1 NULL 0\n"
                       "details TEXT 1 '{}' 0\n"));
    // The full statement is compared because table_info shows no CHECK, UNIQUE or AUTOINCREMENT.
    // The CHECK holds the flag to 0 or 1, which an INTEGER column would not do by itself.
    EXPECT_EQ(b.base().conditionnements().sqlCreation(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"conditionnements\" (\"id\" TEXT NOT NULL, \"article_id\" TEXT "
                       "NOT NULL, \"nom\" TEXT NOT NULL, \"facteur\" TEXT NOT NULL, \"prix_vente\" INTEGER NULL, "
                       "\"devise_prix\" TEXT NULL, \"est_unite_base\" INTEGER NOT NULL DEFAULT 0 CHECK "
                       "(\"est_unite_base\" IN (0, 1)), PRIMARY KEY (\"id\"))"));
    // SQLite accepts AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the key is
    // written inline here and not as a closing clause.
    EXPECT_EQ(b.base().operations().sqlCreation(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"operations\" (\"ordre\" INTEGER NOT NULL PRIMARY KEY "
                       "AUTOINCREMENT, \"id\" TEXT NOT NULL UNIQUE, \"type\" TEXT NOT NULL, \"payload\" TEXT NOT "
                       "NULL, \"cree_le\" INTEGER NOT NULL, \"statut\" TEXT NOT NULL DEFAULT 'en_attente', "
                       "\"erreur\" TEXT NULL, \"essais\" INTEGER NOT NULL DEFAULT 0)"));
}

// Descriptors: aliases, equality and the walk over tables that skips meta.
TEST(Schema, Descripteurs)
{
    BaseTemporaire b;
    const Base &base = b.base();
    // In an upsert, SQLite calls the row that could not be inserted "excluded". The alias gives
    // that row the columns of meta.
    const auto excluded = base.meta().creerAlias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded->nomVisible(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded->nomReel(), QStringLiteral("meta"));
    // A column taken from the alias carries the alias name. With "meta" it would point at the
    // stored row instead.
    EXPECT_EQ(excluded->col(&MetaData::cle).table(), QStringLiteral("excluded"));
    // Equality needs more than the same real table: an alias differs from its origin, while two
    // separate MetaTable objects are equal.
    EXPECT_FALSE(*excluded == base.meta());
    EXPECT_TRUE(MetaTable() == base.meta());
    EXPECT_FALSE(base.agences() == base.categories());
    // Equal descriptors must hash alike, or lookups in a hash container would miss them.
    EXPECT_EQ(qHash(MetaTable()), qHash(base.meta()));

    int sautees = 0;
    for (const auto *table : base.tables())
        sautees += *table == base.meta() ? 1 : 0;
    EXPECT_EQ(sautees, 1);
    EXPECT_EQ(base.tables().size(), 16u);
    // The 16 tables plus the 6 indexes.
    EXPECT_EQ(base.entites().size(), 22u);

    // The descriptor must list the key columns in the same order as the 1 and 2 reported by
    // table_info.
    std::vector<QString> cle;
    for (const auto *c : base.soldes().clePrimaire())
        cle.push_back(c->nom());
    EXPECT_EQ(cle, (std::vector<QString>{ QStringLiteral("agence_id"), QStringLiteral("article_id") }));
    EXPECT_EQ(base.operations().clePrimaire().front()->nom(), QStringLiteral("ordre"));
}
