#pragma once

#include <QString>

// The one or two upper-case letters shown where a logo or a photo is missing: the first character of each of the
// first two words, words being runs of Unicode letters and digits. Empty for a name without any.
QString initiales(const QString &nom);
