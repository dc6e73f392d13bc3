/*
 * Prefers the version set on QCoreApplication to the built-in one; for display, cuts at the first
 * '+', so "1.4.2+87" becomes "1.4.2".
 */
#include "plateforme/gui/Version.h"

#include <QCoreApplication>

#include "config.h"

QString texteVersion(const QString &versionProduit)
{
    const qsizetype plus = versionProduit.indexOf(u'+');
    return plus < 0 ? versionProduit : versionProduit.left(plus);
}

QString versionProduit()
{
    const QString application = QCoreApplication::applicationVersion();
    return application.isEmpty() ? Config::version() : application;
}
