/*
 * Compares the version stored in the file with the program's and, when they differ, creates the
 * schema or upgrades it inside one write transaction. The version is written last, just before the
 * commit, so it changes together with the tables.
 */
#include "MigrationSchema.h"

#include "Connexion.h"
#include "SchemaBase.h"

int MigrationSchema::versionStockee(Connexion &connexion)
{
    // SQLite reports 0 for a file whose version was never set, which verifier takes as a new file.
    int version = 0;
    connexion.interroger(QStringLiteral("PRAGMA user_version"), {}, [&](const Ligne &ligne) {
        if (const auto *v = std::get_if<qint64>(&ligne.valeurs().front()))
            version = int(*v);
    });
    return version;
}

namespace
{
// Runs the entities in the order the schema lists them, so a table must come before its indexes.
void creer(Connexion &connexion, const SchemaBase &schema)
{
    for (const auto &entite : schema.entites()) {
        if (entite.table)
            connexion.executer(entite.table->sqlCreation());
        else
            connexion.executer(QString::fromUtf8(entite.index->sql));
    }
}

void supprimerCurseur(Connexion &connexion)
{
    connexion.executer(QStringLiteral("DELETE FROM \"meta\" WHERE \"cle\" = ?"), { QStringLiteral("curseur") });
}

// The tests are cumulative, not exclusive: from version 1 all three blocks run in order, from
// version 3 just the last.
void monter(Connexion &connexion, const SchemaBase &schema, int depuis)
{
    if (depuis < 2) {
        connexion.executer(schema.articles().sqlAjoutColonne("categorie_id"));
        connexion.executer(schema.articles().sqlAjoutColonne("photo"));
        connexion.executer(schema.categories().sqlCreation());
        supprimerCurseur(connexion);
    }
    if (depuis < 3) {
        connexion.executer(schema.ventes().sqlAjoutColonne("vendu_par"));
        connexion.executer(schema.achats().sqlAjoutColonne("statut"));
        connexion.executer(schema.achats().sqlAjoutColonne("achete_par"));
        supprimerCurseur(connexion);
    }
    if (depuis < 4)
        connexion.executer(schema.lots().sqlCreation());
}
} // namespace

void MigrationSchema::verifier(Connexion &connexion, const SchemaBase &schema)
{
    if (versionStockee(connexion) == SchemaBase::versionSchema)
        return;
    // Takes the write lock at once, where a plain BEGIN would wait for the first write. It stands
    // outside the try because a failed BEGIN leaves nothing to roll back.
    connexion.executer(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Read again under the write lock: another process may have upgraded meanwhile.
        const int version = versionStockee(connexion);
        if (version == 0)
            creer(connexion, schema);
        else if (version < SchemaBase::versionSchema)
            monter(connexion, schema, version);
        // A file written by a newer version runs no step and is marked as ours.
        if (version != SchemaBase::versionSchema)
            connexion.executer(QStringLiteral("PRAGMA user_version = %1").arg(SchemaBase::versionSchema));
        connexion.executer(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            connexion.executer(QStringLiteral("ROLLBACK"));
        } catch (...) { // NOLINT(bugprone-empty-catch): the first error is the one to report
        }
        throw;
    }
}
