#pragma once

#include <QString>

// The version text shown to users: the product version up to, without, its "+" and build number.
QString texteVersion(const QString &versionProduit);

// The product version of this build, with its build number when one was given.
QString versionProduit();
