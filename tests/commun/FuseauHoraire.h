#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Local time of the process set to a zone for the life of the object.
class FuseauHoraire
{
public:
    explicit FuseauHoraire(const char *zone)
        : m_avant(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~FuseauHoraire()
    {
        if (m_avant.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_avant);
        tzset();
    }
    FuseauHoraire(const FuseauHoraire &) = delete;
    FuseauHoraire &operator=(const FuseauHoraire &) = delete;

private:
    QByteArray m_avant;
};
