#pragma once

#include <QString>
#include <string>

// Kinds of stored values; the kind fixes the SQL type and how a value is written and read.
enum class Genre { Texte, Decimal, Json, Entier, Booleen, DateHeure };

// The description of one column of the schema, built once from a table's column list.
struct InfoColonne {
    const char *sql; // column name in the database
    std::string champ; // field name in records and change sets ("unite_base" gives "uniteBase")
    Genre genre;
    bool nullable;
    const char *defaut = nullptr; // SQL literal, or none
    const char *contrainte = nullptr; // CHECK (...), UNIQUE or PRIMARY KEY AUTOINCREMENT
    bool autoIncrement = false;
    int depuis = 1; // schema version whose upgrade adds the column

    [[nodiscard]] static InfoColonne depuisDef(
        const char *sql, Genre genre, bool nullable, const char *defaut, const char *contrainte, int depuis);

    [[nodiscard]] const char *typeSql() const;
    // "\"actif\" INTEGER NOT NULL DEFAULT 1 CHECK (\"actif\" IN (0, 1))"
    [[nodiscard]] QString definition() const;
    // Required in an insert: NOT NULL, no default, not the auto-increment key.
    [[nodiscard]] bool requisInsertion() const;
};
