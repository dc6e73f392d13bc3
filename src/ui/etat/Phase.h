#pragma once

#include <QCoroTask>
#include <QString>

class Session;

// The five states of the application, in this order.
enum class Phase { connexion, creationPin, synchroInitiale, verrouille, pret };

QString nomPhase(Phase phase);

// The phase a loaded session starts in: `connexion` without token or company code, else `verrouille` when a PIN is
// stored and `creationPin` when not; never `pret`.
QCoro::Task<Phase> phaseDeDepart(const Session &session);
