#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QCoro/QCoroTask>

#include "Attendre.h"
#include "ImpressionQt.h"
#include "donnees/base/Base.h"

#include <sqlite3.h>

// Waits until the store is quiet: every job posted so far answered, so every live query started has delivered its
// rows (an empty-state label shows before that, so it cannot stand for a read) and every write posted is committed.
// The worker answers in order: once a last read comes back, every earlier answer has resumed its coroutine; one
// that went on to a new job is waited for in the next round.
inline void attendreBaseCalme(Base &base)
{
    for (int tour = 0; tour < 20; ++tour) {
        try {
            (void)attendre(base.lireMeta(QStringLiteral("test.attente")));
        } catch (...) { // NOLINT(bugprone-empty-catch): a database that cannot open has no job pending either
            break;
        }
        if (base.travauxEnCours() == 0)
            break;
    }
}

// A database in a fresh temporary folder, and a raw SQLite view of its file to check what was stored.
class BaseTemporaire
{
public:
    BaseTemporaire()
        : m_base(Base::surFichier(chemin()))
    {
    }

    [[nodiscard]] QString chemin() const
    {
        return m_dossier.filePath(Base::nomFichier);
    }
    [[nodiscard]] Base &base() const
    {
        return *m_base;
    }
    // Makes a new Base on the same file (the old one is closed first).
    void rouvrir()
    {
        m_base.reset();
        m_base = Base::surFichier(chemin());
    }
    void fermer()
    {
        m_base.reset();
    }

    // Rows of a statement run on a separate raw connection; NULL reads as "NULL".
    [[nodiscard]] static std::vector<std::vector<QString>> brut(const QString &chemin, const QString &sql)
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("open");
        }
        std::vector<std::vector<QString>> lignes;
        sqlite3_stmt *instruction = nullptr;
        const QByteArray texte = sql.toUtf8();
        const char *reste = texte.constData();
        while (reste && *reste) {
            if (sqlite3_prepare_v2(db, reste, -1, &instruction, &reste) != SQLITE_OK) {
                const std::string erreur = sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error(erreur);
            }
            if (!instruction)
                break;
            int code = SQLITE_ROW;
            while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
                std::vector<QString> ligne;
                for (int i = 0; i < sqlite3_column_count(instruction); ++i) {
                    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(instruction, i));
                    ligne.push_back(t ? QString::fromUtf8(t) : QStringLiteral("NULL"));
                }
                lignes.push_back(std::move(ligne));
            }
            sqlite3_finalize(instruction);
            instruction = nullptr;
            if (code != SQLITE_DONE) {
                const std::string erreur = sqlite3_errstr(code);
                sqlite3_close(db);
                throw std::runtime_error(erreur);
            }
        }
        sqlite3_close(db);
        return lignes;
    }
    [[nodiscard]] std::vector<std::vector<QString>> brut(const QString &sql) const
    {
        return brut(chemin(), sql);
    }
    // First column of the first row, or "" without rows.
    [[nodiscard]] QString valeurBrute(const QString &sql) const
    {
        const auto lignes = brut(sql);
        return lignes.empty() ? QString() : lignes.front().front();
    }

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<Base> m_base;
};
