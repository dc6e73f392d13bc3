/*
 * Builds the plain QObject that carries a provider's change signal.
 */
#include "ui/etat/SignalChangement.h"

SignalChangement::SignalChangement(QObject *parent)
    : QObject(parent)
{
}

SignalChangement::~SignalChangement() = default;
