/*
 * Hands the parent to QObject, which deletes the timer along with it.
 */
#include "ui/ecrans/accueil/Minuteur.h"

Minuteur::Minuteur(QObject *parent)
    : QObject(parent)
{
}

Minuteur::~Minuteur() = default;
