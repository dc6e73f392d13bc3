#pragma once

#include <QString>

struct sqlite3;

// The lower-case folding used by searches, on both sides: the SQL function minuscules() registered on
// the connection and the search text folded in C++. Unicode-aware (SQLite's lower() is ASCII only).
QString minuscules(const QString &texte);
// Registers minuscules(x) on a connection: Unicode lower case, the same folding as minuscules() above.
void installerMinuscules(sqlite3 *connexion);
