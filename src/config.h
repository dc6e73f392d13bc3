#pragma once

#include <QString>
#include <QStringList>

// Build-time deployment settings. Thread-safe: values are constant.
namespace Config
{
QString domaineDefaut();
QStringList domainesSecours();
QString libelleAdmin();
QString lienDiscussion();
QString version();
}
