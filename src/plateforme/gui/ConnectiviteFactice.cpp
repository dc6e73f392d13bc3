/*
 * Turns direct calls into the monitor's signals, emitted during the call itself. Connect readers
 * before demarrer(), or they miss the initial report.
 */
#include "plateforme/gui/ConnectiviteFactice.h"

ConnectiviteFactice::ConnectiviteFactice(std::optional<bool> initial, QObject *parent)
    : Connectivite(parent)
    , m_initial(initial)
{
}

ConnectiviteFactice::~ConnectiviteFactice() = default;

void ConnectiviteFactice::demarrer()
{
    if (m_initial)
        Q_EMIT rapport(*m_initial);
}

void ConnectiviteFactice::signaler(bool connecte)
{
    Q_EMIT rapport(connecte);
}

void ConnectiviteFactice::echouer(const QString &message)
{
    Q_EMIT echec(message);
}
