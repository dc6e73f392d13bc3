#include "ui/ecrans/accueil/ServicesAccueil.h"

#include "ui/ecrans/accueil/MinuteurQt.h"

QDateTime ServicesAccueil::maintenant() const
{
    return horloge ? horloge() : QDateTime::currentDateTime();
}

Minuteur *ServicesAccueil::minuteur(QObject *parent) const
{
    return minuteurs ? minuteurs(parent) : new MinuteurQt(parent);
}
