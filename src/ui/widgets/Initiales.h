#pragma once

#include <QString>

// Up to two upper-case initials of a name: the first letter of each of its first two words, words being separated
// by any run of characters that are neither letters nor digits.
QString initiales(const QString &nom);
