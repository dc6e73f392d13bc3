/*
 * Names a phase as text and chooses the one a session starts in.
 */
#include "ui/etat/Phase.h"

#include "donnees/session/Session.h"

QString nomPhase(Phase phase)
{
    switch (phase) {
    case Phase::connexion:
        return QStringLiteral("connexion");
    case Phase::creationPin:
        return QStringLiteral("creationPin");
    case Phase::synchroInitiale:
        return QStringLiteral("synchroInitiale");
    case Phase::verrouille:
        return QStringLiteral("verrouille");
    case Phase::pret:
        return QStringLiteral("pret");
    }
    // Reached only by a value outside the enumeration, which gives a null string.
    return {};
}

QCoro::Task<Phase> phaseDeDepart(const Session &session)
{
    if (!session.jeton() || !session.code())
        co_return Phase::connexion;
    // The PIN lookup is awaited first; its answer then picks the phase.
    co_return co_await session.aUnPin() ? Phase::verrouille : Phase::creationPin;
}
