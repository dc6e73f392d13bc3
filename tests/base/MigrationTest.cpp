/*
 * Checks what opening a Base does to its file: upgrading older schemas, leaving the file alone
 * when an upgrade fails, and reporting places or files that cannot be used. Old files are made
 * from the current schema, with later tables and columns left out, and are written by raw SQL
 * before the first typed statement. That statement is where the outcome of the opening shows, as a
 * result or as an ErreurBase. Raw reads then compare the file with what was there before. The
 * failing openings share one test, fed by functions that each prepare a folder and return a Base.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "BaseTemporaire.h"
#include "plateforme/coeur/DossiersPlateforme.h"

namespace
{
// The schema of an older version: tables and columns added by later upgrade steps left out.
QString versionSchema(const SchemaBase &schema, int version)
{
    QString sql;
    for (const auto *table : schema.tables()) {
        // The column information cannot tell when a whole table appeared, so the two late tables
        // are named here: categories comes with version 2 and lots with version 4.
        if ((table->nomReel() == u"categories" && version < 2) || (table->nomReel() == u"lots" && version < 4))
            continue;
        QString definitions;
        for (const auto &info : table->infos()) {
            // A column whose depuis is 3 is left out of versions 1 and 2 and present from version
            // 3 on.
            if (info.depuis > version)
                continue;
            if (!definitions.isEmpty())
                definitions += QStringLiteral(", ");
            definitions += info.definition();
        }
        // The key of operations is left to the definition of its column. SQLite refuses a table
        // that declares two primary keys, so the clause below is not added for it.
        const bool cleSurColonne = table->nomReel() == u"operations";
        QString cle;
        // A key made of several columns has to be one clause at the end of the table, so its
        // quoted names are joined by commas.
        for (const auto *c : table->clePrimaire()) {
            if (!cle.isEmpty())
                cle += QStringLiteral(", ");
            cle += u'"' + c->nom() + u'"';
        }
        if (!cleSurColonne)
            definitions += QStringLiteral(", PRIMARY KEY (%1)").arg(cle);
        sql += QStringLiteral("CREATE TABLE \"%1\" (%2);\n").arg(table->nomReel(), definitions);
    }
    // An older version had fewer indexes; an upgrade must add none.
    sql += QStringLiteral("CREATE INDEX articles_nom ON articles (nom);\n");
    // This number in the file header tells an opening which upgrade steps are still to be run.
    sql += QStringLiteral("PRAGMA user_version = %1;\n").arg(version);
    return sql;
}

QString ancienneFixture(const SchemaBase &schema, int version)
{
    // The rows name only columns that exist since version 1, so the same text fits each version.
    // They give no statut, vendu_par or actif, which lets the test see what the upgrade or the
    // defaults put there.
    return versionSchema(schema, version)
        + QStringLiteral(
            "INSERT INTO articles (id, nom, nature, unite_base) VALUES ('a1', 'Pain', 'marchandise', 'piece');\n"
            "INSERT INTO ventes (id, numero, agence_id, devise, total, paye, rendu, reste_du, vendu_le, etat) "
            "VALUES ('v1', 'V-000001', 'ag', 'USD', 100, 100, 0, 0, 0, 'serveur');\n"
            "INSERT INTO achats (id, agence_id, total_principal, reste_du_principal, achete_le, etat) "
            "VALUES ('h1', 'ag', 500, 0, 0, 'serveur');\n"
            "INSERT INTO meta (cle, valeur) VALUES ('curseur', '42');\n");
}

QStringList colonnes(const BaseTemporaire &b, const QString &table)
{
    QStringList noms;
    // In the rows of table_info, index 1 is the column name; the rows come in the order of the
    // table.
    for (const auto &l : b.brut(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        noms << l[1];
    return noms;
}

// Puts the whole schema into one text, sorted by name, so that two moments can be compared with a
// single equality.
QString maitre(const BaseTemporaire &b)
{
    QString t;
    for (const auto &l : b.brut(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")))
        t += l[0] + u' ' + l[1] + u' ' + l[2] + u'\n';
    return t;
}

struct CasMontee {
    int version;
    // Whether the value of 'curseur' survives. It is cleared on the way from version 2 to 3, so
    // files of versions 1 and 2 lose it and later ones keep it.
    bool curseurGarde;
};

class Montee : public ::testing::TestWithParam<CasMontee>
{
};
} // namespace

TEST_P(Montee, AmeneLeFichierALaVersion4)
{
    const CasMontee cas = GetParam();
    BaseTemporaire b;
    // There is no schema beyond 4 to build, so the case 7 gets the tables of version 4 and only
    // its number is raised afterwards. The number must be set after the fixture, which writes its
    // own.
    const int versionSchema = std::min(cas.version, 4);
    (void)b.brut(ancienneFixture(b.base(), versionSchema));
    if (cas.version > 4)
        (void)b.brut(QStringLiteral("PRAGMA user_version = %1").arg(cas.version));
    // Has to be taken before the first typed statement, while the file is still as the fixture
    // left it.
    const QString avant = maitre(b);

    // Waiting for this answer also waits for the upgrade, so the raw reads below see the finished
    // file.
    const auto curseur = attendre(b.base().lireMeta(QStringLiteral("curseur")));

    // Holds for the case 7 too: its number is brought back to 4.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("PRAGMA user_version")), QStringLiteral("4"));
    EXPECT_EQ(curseur.has_value(), cas.curseurGarde);
    EXPECT_TRUE(colonnes(b, QStringLiteral("articles")).contains(QStringLiteral("photo")));
    // The order is checked as well. SQLite adds new columns at the end, so an upgraded table must
    // list them where a table made at version 4 has them.
    EXPECT_EQ(colonnes(b, QStringLiteral("achats")),
        (QStringList{ QStringLiteral("id"),
            QStringLiteral("numero"),
            QStringLiteral("agence_id"),
            QStringLiteral("fournisseur_id"),
            QStringLiteral("total_principal"),
            QStringLiteral("reste_du_principal"),
            QStringLiteral("achete_le"),
            QStringLiteral("etat"),
            QStringLiteral("statut"),
            QStringLiteral("achete_par") }));
    EXPECT_EQ(b.brut(QStringLiteral("SELECT categorie_id, photo FROM articles")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("NULL"), QStringLiteral("NULL") } }));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT vendu_par FROM ventes")), QStringLiteral("NULL"));
    // Purchases made before the column existed count as "validee", while their buyer stays
    // unknown.
    EXPECT_EQ(b.brut(QStringLiteral("SELECT statut, achete_par FROM achats")),
        (std::vector<std::vector<QString>>{ { QStringLiteral("validee"), QStringLiteral("NULL") } }));
    // Indexes that SQLite creates by itself for primary keys have no SQL text, so the condition
    // leaves them out.
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'index' AND "
                                           "sql IS NOT NULL")),
        QStringLiteral("articles_nom"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('categories', 'lots')")),
        QStringLiteral("2"));
    // From version 4 on there is no step to run, and the schema must stay the same to the letter.
    if (cas.version >= 4) {
        EXPECT_EQ(maitre(b), avant);
    }

    // The upgraded file is usable by the typed layer.
    const auto articles = attendre(b.base().lire(Select(b.base().articles())));
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_FALSE(articles.front().categorieId.has_value());
    // The fixture gave no value for actif, so this comes from the default of the column.
    EXPECT_TRUE(articles.front().actif);
}

INSTANTIATE_TEST_SUITE_P(Versions,
    Montee,
    ::testing::Values(
        CasMontee{ 1, false }, CasMontee{ 2, false }, CasMontee{ 3, true }, CasMontee{ 4, true }, CasMontee{ 7, true }),
    [](const auto &info) { return "depuis" + std::to_string(info.param.version); });

// A step that fails half-way leaves the old file as it was, so the next start can try again.
TEST(Migration, UneMonteeInterrompueLaisseLAncienFichierIntact)
{
    BaseTemporaire b;
    // A version 1 file that somehow already has achats.statut: the second step fails on it.
    (void)b.brut(ancienneFixture(b.base(), 1) + QStringLiteral("ALTER TABLE achats ADD COLUMN statut TEXT NULL;"));

    // The second turn repeats the opening on the same file. It must fail on the same column; had
    // the first attempt left something behind, the error could be another one.
    for (int essai = 0; essai < 2; ++essai) {
        try {
            (void)attendre(b.base().lireMeta(QStringLiteral("curseur")));
            FAIL() << "the opening should fail";
        } catch (const ErreurBase &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate column name: statut"))) << e.what();
        }
        // A later statement meets the same error.
        EXPECT_THROW(attendre(b.base().ecrireMeta(QStringLiteral("k"), QStringLiteral("v"))), ErreurBase);
        b.rouvrir();
    }
    // Closed first, so that the checks below look at a file that no Base is using.
    b.fermer();
    EXPECT_EQ(b.valeurBrute(QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
    // The step to version 2 had gone through before the failure. That its column and its table are
    // missing shows that all the steps are undone together, not just the failing one.
    EXPECT_FALSE(colonnes(b, QStringLiteral("articles")).contains(QStringLiteral("categorie_id")));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'categories'")),
        QStringLiteral("0"));
    EXPECT_EQ(b.valeurBrute(QStringLiteral("SELECT valeur FROM meta WHERE cle = 'curseur'")), QStringLiteral("42"));
}

namespace
{
// Replaces the folders of the platform. documents() returns what the test has put in
// documentsRendu, and nothing by default, which is the failure that sansDocuments needs.
class DossiersFaux final : public DossiersPlateforme
{
public:
    std::optional<QString> documentsRendu;
    std::optional<QString> documents() const override
    {
        return documentsRendu;
    }
    std::optional<QString> temporaire() const override
    {
        return std::nullopt;
    }
};

struct CasOuverture {
    const char *nom;
    // Prepares the temporary folder; returns the Base to try.
    std::unique_ptr<Base> (*preparer)(const QString &dossier);
};

// Writes plain text where SQLite expects its header, under the file name that EchoueProprement
// reads before and after.
std::unique_ptr<Base> pasUneBase(const QString &dossier)
{
    QFile f(dossier + QStringLiteral("/orvane_stock.sqlite"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("Ceci n'est pas une base de données SQLite, juste un texte assez long pour un en-tête."));
    return Base::surFichier(f.fileName());
}

std::unique_ptr<Base> dossierImpossible(const QString &dossier)
{
    QFile f(dossier + QStringLiteral("/fichier"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // A file stands where the folder should be created.
    return Base::surFichier(dossier + QStringLiteral("/fichier/sous/orvane_stock.sqlite"));
}

std::unique_ptr<Base> sansDocuments(const QString &)
{
    return Base::surAppareil(std::make_shared<DossiersFaux>());
}

// Used by SurAppareilDansLesDocuments, not by the failing cases. The folder is named but not
// created, so that the opening has to create it.
std::unique_ptr<Base> documents(const QString &dossier)
{
    auto dossiers = std::make_shared<DossiersFaux>();
    dossiers->documentsRendu = dossier + QStringLiteral("/Documents");
    return Base::surAppareil(dossiers);
}

class Ouverture : public ::testing::TestWithParam<CasOuverture>
{
};
} // namespace

// Bad places and bad files: the first statement and every later one fail with a clear error.
TEST_P(Ouverture, EchoueProprement)
{
    QTemporaryDir dossier;
    auto base = GetParam().preparer(dossier.path());
    // Stays empty when the file does not exist, which is so for dossierImpossible and
    // sansDocuments.
    const QString avant = [&] {
        QFile f(dossier.filePath(QStringLiteral("orvane_stock.sqlite")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    QString premiere;
    try {
        (void)attendre(base->lireMeta(QStringLiteral("x")));
        FAIL() << "opening should fail";
    } catch (const ErreurBase &e) {
        premiere = e.message();
    }
    EXPECT_FALSE(premiere.isEmpty());
    // The second statement is a write, and it must give the very message of the first: the reason
    // for the failed opening is kept and not replaced by a vaguer one.
    try {
        attendre(base->ecrireMeta(QStringLiteral("x"), QStringLiteral("y")));
        FAIL() << "a later statement should fail too";
    } catch (const ErreurBase &e) {
        EXPECT_EQ(e.message(), premiere);
    }
    // Destroys the Base before the file is read again, so that its last effects on the file are
    // included.
    base.reset();
    QFile f(dossier.filePath(QStringLiteral("orvane_stock.sqlite")));
    // A file that is not a database must keep its content and not be replaced by a new one.
    if (f.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(QString::fromUtf8(f.readAll()), avant);
    }
}

INSTANTIATE_TEST_SUITE_P(Cas,
    Ouverture,
    ::testing::Values(CasOuverture{ "pasUneBase", pasUneBase },
        CasOuverture{ "dossierImpossible", dossierImpossible },
        CasOuverture{ "sansDocuments", sansDocuments }),
    [](const auto &info) { return std::string(info.param.nom); });

// The device database lies directly in the documents folder (created when missing); statements
// issued before the worker is ready wait and then succeed, in order.
TEST(Ouverture, SurAppareilDansLesDocuments)
{
    QTemporaryDir dossier;
    auto base = documents(dossier.path());
    EXPECT_EQ(base->chemin(), dossier.path() + QStringLiteral("/Documents/orvane_stock.sqlite"));
    // The read is issued before the write has been waited for. If the order were not kept, it
    // could find no value for "k".
    auto ecriture = base->ecrireMeta(QStringLiteral("k"), QStringLiteral("1"));
    auto lecture = base->lireMeta(QStringLiteral("k"));
    attendre(std::move(ecriture));
    EXPECT_EQ(attendre(std::move(lecture)), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(base->chemin()));
}
