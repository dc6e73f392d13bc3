/*
 * Adjusts TZ in the process environment, then has the C runtime read it again; on other platforms
 * it does nothing.
 */
#include "plateforme/coeur/FuseauLocal.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

void figerFuseauLocal()
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
#elif defined(Q_OS_WIN)
    if (!qEnvironmentVariableIsSet("TZ"))
        return;
    qunsetenv("TZ");
    _tzset();
#endif
}
