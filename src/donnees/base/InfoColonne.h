#pragma once

#include <QString>

// Kinds of stored values; the kind fixes the SQL type and how a value is written and read.
enum class Genre { Texte, Decimal, Json, Entier, Booleen, DateHeure };

// The fixed description of one column of the schema. Instances are static constants.
struct InfoColonne {
    const char *sql; // column name in the database
    const char *champ; // field and slot name in records and change sets
    Genre genre;
    bool nullable;
    const char *defaut = nullptr; // SQL literal, or none
    const char *contrainte = nullptr; // CHECK (...), UNIQUE or PRIMARY KEY AUTOINCREMENT
    bool autoIncrement = false;
    int depuis = 1; // schema version whose upgrade adds the column

    [[nodiscard]] const char *typeSql() const;
    // "\"actif\" INTEGER NOT NULL DEFAULT 1 CHECK (\"actif\" IN (0, 1))"
    [[nodiscard]] QString definition() const;
    // Required in an insert: NOT NULL, no default, not the auto-increment key.
    [[nodiscard]] bool requisInsertion() const;
};
