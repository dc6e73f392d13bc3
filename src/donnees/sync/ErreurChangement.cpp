/*
 * Passes the message to std::runtime_error as UTF-8, readable through what().
 */
#include "donnees/sync/ErreurChangement.h"

ErreurChangement::ErreurChangement(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
