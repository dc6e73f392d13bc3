/*
 * Runs SQL on one SQLite connection, reusing prepared statements. Public calls get their statement
 * from preparer, directly or through a key already tied to one, then bind the values, step to the
 * end and let Remise reset the statement for its next use. SQLite failures while preparing or
 * stepping go through echouer, which throws ErreurBase with the code and the file path. Cached
 * statements belong to m_cache and must be finalized before the connection closes.
 */
#include "Connexion.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <string_view>
#include <vector>

#include "ErreurBase.h"
#include "Minuscules.h"

#include <sqlite3.h>

namespace
{
// Resets a statement however the use of it ends.
struct Remise {
    sqlite3_stmt *instruction;
    ~Remise()
    {
        // The reset comes first because SQLite refuses to change bindings on a statement still
        // being stepped. Clearing them then drops the pointers to texts that SQLite did not copy.
        sqlite3_reset(instruction);
        sqlite3_clear_bindings(instruction);
    }
};
} // namespace

Connexion::Connexion(const QString &chemin)
    : m_chemin(QFileInfo(chemin).absoluteFilePath())
{
    const QFileInfo fichier(m_chemin);
    if (!QDir().mkpath(fichier.absolutePath()))
        throw ErreurBase(QStringLiteral("Impossible de créer le dossier de la base : ") + fichier.absolutePath(),
            SQLITE_CANTOPEN,
            m_chemin);
    const QByteArray cheminUtf8 = m_chemin.toUtf8();
    const int code = sqlite3_open_v2(
        cheminUtf8.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // The message is copied before the close, as it belongs to the handle. SQLite normally
        // hands back a handle even when opening fails, so it still has to be closed; closing a
        // null one does nothing.
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw ErreurBase(QStringLiteral("Impossible d'ouvrir la base %1 : %2").arg(chemin, message), code, m_chemin);
    }
    // From here codes carry their detail in the upper bits; ErreurBase::nature() masks them back
    // to the primary code.
    sqlite3_extended_result_codes(m_db, 1);
    try {
        installerMinuscules(m_db);
        // The first read of the header: a file that is not a database fails here.
        executer(QStringLiteral("PRAGMA journal_mode = WAL"));
        executer(QStringLiteral("PRAGMA synchronous = FULL"));
        // A negative size counts KiB rather than pages: 65536 KiB is 64 MiB.
        executer(QStringLiteral("PRAGMA cache_size = -65536"));
    } catch (...) {
        // The destructor does not run when a constructor throws, so the same cleanup is done here.
        // Statements go first: sqlite3_close refuses to close while one is still open.
        for (auto *instruction : std::as_const(m_cache))
            sqlite3_finalize(instruction);
        m_cache.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

Connexion::~Connexion()
{
    for (auto *instruction : std::as_const(m_cache))
        sqlite3_finalize(instruction);
    sqlite3_close(m_db);
}

void Connexion::echouer(int code, const QString &contexte) const
{
    // The message is read here, before unwinding lets Remise touch the statement.
    throw ErreurBase(QStringLiteral("Erreur de la base (%1) : %2 — %3")
                         .arg(QString::number(code), QString::fromUtf8(sqlite3_errmsg(m_db)), contexte),
        code,
        m_chemin);
}

sqlite3_stmt *Connexion::preparer(const QString &sql)
{
    if (auto *instruction = m_cache.value(sql))
        return instruction;
    const QByteArray texte = sql.toUtf8();
    sqlite3_stmt *instruction = nullptr;
    // The tail pointer is null, so only the first statement of a text is compiled: pass one
    // statement per call. The persistent flag tells SQLite that the statement will be kept for
    // long.
    const int code = sqlite3_prepare_v3(
        m_db, texte.constData(), int(texte.size()), SQLITE_PREPARE_PERSISTENT, &instruction, nullptr);
    if (code != SQLITE_OK)
        echouer(code, sql);
    m_cache.insert(sql, instruction);
    return instruction;
}

namespace
{
// Texts are bound without a copy by SQLite: their UTF-8 stays in `textes` until the statement is reset.
void lier(sqlite3_stmt *instruction, const std::vector<ValeurSql> &parametres, std::vector<QByteArray> &textes)
{
    textes.clear();
    for (size_t i = 0; i < parametres.size(); ++i) {
        // SQLite numbers parameters from 1, so parametres[0] is bound to position 1.
        const int position = int(i) + 1;
        const auto &valeur = parametres[i];
        if (const auto *entier = std::get_if<qint64>(&valeur)) {
            sqlite3_bind_int64(instruction, position, *entier);
        } else if (const auto *texte = std::get_if<QString>(&valeur)) {
            // Growing the vector moves the QByteArray objects but not their heap buffers, so
            // pointers bound earlier stay valid.
            const QByteArray &utf8 = textes.emplace_back(texte->toUtf8());
            sqlite3_bind_text(instruction, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(instruction, position);
        }
    }
}
} // namespace

int Connexion::executer(const QString &sql, const std::vector<ValeurSql> &parametres)
{
    return executer(preparer(sql), sql, parametres);
}

int Connexion::executer(
    const std::string &cle, const std::function<QString()> &sql, const std::vector<ValeurSql> &parametres)
{
    // A key must always stand for the same SQL: once it is known, `sql` is not called again and
    // the stored text is used. Two keys that produce the same text share one statement through
    // preparer.
    auto trouvee = m_parCle.find(cle);
    if (trouvee == m_parCle.end()) {
        QString texte = sql();
        sqlite3_stmt *instruction = preparer(texte);
        // Recorded only after preparer succeeded, so a failed preparation leaves no entry behind
        // and the next call tries again.
        trouvee = m_parCle.emplace(cle, Preparee{ std::move(texte), instruction }).first;
    }
    return executer(trouvee->second.instruction, trouvee->second.sql, parametres);
}

int Connexion::executer(sqlite3_stmt *instruction, const QString &sql, const std::vector<ValeurSql> &parametres)
{
    Remise remise{ instruction };
    lier(instruction, parametres, m_textes);
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW)
        code = sqlite3_step(instruction);
    if (code != SQLITE_DONE)
        echouer(code, sql);
    // SQLite keeps the count of the last completed INSERT, UPDATE or DELETE, so the result has
    // meaning only after one of those.
    return sqlite3_changes(m_db);
}

void Connexion::interroger(
    const QString &sql, const std::vector<ValeurSql> &parametres, const std::function<void(const Ligne &)> &parLigne)
{
    // The callback must not run this same SQL text: the cache would hand it the very statement
    // being stepped here.
    sqlite3_stmt *instruction = preparer(sql);
    // The callback may run other statements: this query's texts are its own.
    std::vector<QByteArray> textes;
    // Declared after `textes`, so it is destroyed first: the statement lets go of the texts before
    // they are freed, also when the callback throws.
    Remise remise{ instruction };
    lier(instruction, parametres, textes);
    const int nombre = sqlite3_column_count(instruction);
    // A new list for each query: enregistrement::lire compares this pointer to know when to look
    // up its column positions again.
    auto noms = std::make_shared<std::vector<std::string>>();
    noms->reserve(size_t(nombre));
    for (int i = 0; i < nombre; ++i)
        noms->emplace_back(sqlite3_column_name(instruction, i));
    // One row object, refilled for each row: the reader copies what it keeps before the next step.
    Ligne ligne(noms, std::vector<ValeurSql>(static_cast<size_t>(nombre)));
    std::vector<ValeurSql> &valeurs = ligne.valeursARemplir();
    std::vector<std::string> octetsPrecedents(static_cast<size_t>(nombre));
    for (;;) {
        const int code = sqlite3_step(instruction);
        if (code == SQLITE_DONE)
            break;
        if (code != SQLITE_ROW)
            echouer(code, sql);
        for (int i = 0; i < nombre; ++i) {
            ValeurSql &valeur = valeurs[size_t(i)];
            switch (sqlite3_column_type(instruction, i)) {
            case SQLITE_NULL:
                valeur = std::monostate();
                break;
            // Reals are read as integers too and lose their fraction: 2.9 becomes 2.
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                valeur = qint64(sqlite3_column_int64(instruction, i));
                break;
            default: {
                // The text is fetched before its length, since asking for text may convert the
                // value and change its byte count. The pointer holds only until the next step,
                // hence the copies below.
                const auto *texte = reinterpret_cast<const char *>(sqlite3_column_text(instruction, i));
                const std::string_view octets(texte, size_t(sqlite3_column_bytes(instruction, i)));
                std::string &precedent = octetsPrecedents[size_t(i)];
                // The same text as the row above in its column (a currency, a status, an agency) keeps that row's
                // string: one allocation per run of equal values instead of one per row.
                if (!std::holds_alternative<QString>(valeur) || octets != precedent) {
                    // Equal bytes alone are not enough, because NULL leaves `precedent` untouched.
                    // With "EUR", NULL, "EUR", the third row matches the saved bytes but the slot
                    // holds NULL, so the string is built again.
                    precedent.assign(octets);
                    valeur = QString::fromUtf8(octets.data(), qsizetype(octets.size()));
                }
                break;
            }
            }
        }
        parLigne(ligne);
    }
}

// Read it right after the insert it concerns: a later successful INSERT on this connection
// replaces the value.
qint64 Connexion::dernierRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}
