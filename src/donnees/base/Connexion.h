#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Ligne.h"
#include "Valeur.h"

struct sqlite3;
struct sqlite3_stmt;

// The one SQLite connection, owned and used by the database worker thread only.
// Statements are prepared once per SQL text and kept for the life of the connection.
class Connexion final
{
public:
    // Opens (creating when missing) the file and registers our SQL functions. Throws ErreurBase.
    explicit Connexion(const QString &chemin);
    Connexion(const Connexion &) = delete;
    Connexion &operator=(const Connexion &) = delete;
    ~Connexion();

    // Runs one statement with bound values; returns the number of rows it changed.
    int executer(const QString &sql, const std::vector<ValeurSql> &parametres = {});
    // The same for a statement the caller names by a key of its own (what the text is made from): `sql` writes the
    // text the first time the key is seen only.
    int executer(const std::string &cle, const std::function<QString()> &sql, const std::vector<ValeurSql> &parametres);
    // Runs a query and hands each row to the callback.
    void interroger(const QString &sql,
        const std::vector<ValeurSql> &parametres,
        const std::function<void(const Ligne &)> &parLigne);
    [[nodiscard]] qint64 dernierRowid() const;
    [[nodiscard]] sqlite3 *poignee() const
    {
        return m_db;
    }

private:
    struct Preparee {
        QString sql;
        sqlite3_stmt *instruction;
    };

    sqlite3_stmt *preparer(const QString &sql);
    int executer(sqlite3_stmt *instruction, const QString &sql, const std::vector<ValeurSql> &parametres);
    [[noreturn]] void echouer(int code, const QString &contexte) const;

    QString m_chemin; // absolute, named in every error
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_cache;
    std::unordered_map<std::string, Preparee> m_parCle; // statements of m_cache, by the callers' keys
    std::vector<QByteArray> m_textes; // UTF-8 of the bound texts, alive until the statement is reset
};
