#pragma once

#include <QString>

class L;

// The label of a movement type code; a code outside the known ones is shown as it is.
[[nodiscard]] QString libelleTypeMouvement(const L &l, const QString &code);
