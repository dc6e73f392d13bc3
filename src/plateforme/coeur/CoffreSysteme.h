#pragma once

#include <QString>
#include <memory>

#include "plateforme/coeur/CoffreSecurise.h"

// The vault over the system's own secret store, entries under one service name: the Secret Service through
// QtKeychain on Linux, the Credential Manager on Windows.
std::unique_ptr<CoffreSecurise> creerCoffreSysteme(const QString &service);
