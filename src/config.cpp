#include "config.h"

#include "ConfigBuild.h"

namespace Config
{

QString domaineDefaut()
{
    return QString::fromUtf8(ConfigBuild::domaineDefaut);
}

QStringList domainesSecours()
{
    return QString::fromUtf8(ConfigBuild::domainesSecours).split(u';', Qt::SkipEmptyParts);
}

QString libelleAdmin()
{
    return QString::fromUtf8(ConfigBuild::libelleAdmin);
}

QString lienDiscussion()
{
    return QString::fromUtf8(ConfigBuild::lienDiscussion);
}

QString version()
{
    return QString::fromUtf8(ConfigBuild::version);
}

}
