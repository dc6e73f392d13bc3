#pragma once

class Connexion;
class SchemaBase;

// Brings a file to the schema version: creation of a new file or the upgrade steps of an older one,
// with the user_version write, all in one transaction. On failure nothing is applied, the version
// keeps its old value and the error is thrown. Worker thread only.
class MigrationSchema final
{
public:
    static void verifier(Connexion &connexion, const SchemaBase &schema);
    static int versionStockee(Connexion &connexion);
};
