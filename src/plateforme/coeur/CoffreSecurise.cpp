/*
 * Holds the vault's destructor and turns error texts into UTF-8 exceptions.
 */
#include "CoffreSecurise.h"

CoffreSecurise::~CoffreSecurise() = default;

ErreurCoffre::ErreurCoffre(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
