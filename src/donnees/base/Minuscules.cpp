/*
 * Provides one lower-case folding to both C++ and SQL, the SQL side through a callback that SQLite
 * runs for each call. Plain ASCII takes a short path that gives the same result as the Unicode
 * one.
 */
#include "Minuscules.h"

#include <string>

#include <sqlite3.h>

namespace
{
// minuscules(x): Unicode lower case, the same folding as minuscules() on the C++ side.
void fonctionMinuscules(sqlite3_context *contexte, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexte);
        return;
    }
    // The text must be fetched before its size: this call may convert the value to UTF-8, and the
    // byte count has to be that of the converted form.
    const auto *texte = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const int taille = sqlite3_value_bytes(arguments[0]);
    if (texte == nullptr) {
        sqlite3_result_error_nomem(contexte);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < taille; ++i) {
        // In UTF-8, each byte of a non-ASCII character is 0x80 or more.
        if (static_cast<unsigned char>(texte[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Most names are ASCII: fold in place without going through UTF-16.
        thread_local std::string tampon;
        tampon.assign(texte, size_t(taille));
        for (char &c : tampon) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        sqlite3_result_text(contexte, tampon.data(), taille, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray plie = minuscules(QString::fromUtf8(texte, taille)).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since plie is destroyed on return.
    sqlite3_result_text(contexte, plie.constData(), int(plie.size()), SQLITE_TRANSIENT);
}
} // namespace

QString minuscules(const QString &texte)
{
    return texte.toLower();
}

void installerMinuscules(sqlite3 *connexion)
{
    sqlite3_create_function_v2(connexion,
        "minuscules",
        1,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr,
        fonctionMinuscules,
        nullptr,
        nullptr,
        nullptr);
}
