/*
 * Construction only passes the parent on; derived monitors supply demarrer() and the reports.
 */
#include "plateforme/gui/Connectivite.h"

Connectivite::Connectivite(QObject *parent)
    : QObject(parent)
{
}

Connectivite::~Connectivite() = default;
