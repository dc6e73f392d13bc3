#pragma once

#include <QString>

// The lower-case folding used by searches, on both sides: the SQL function minuscules() registered on
// the connection and the search text folded in C++. Unicode-aware (SQLite's lower() is ASCII only).
QString minuscules(const QString &texte);
