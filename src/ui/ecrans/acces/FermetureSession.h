#pragma once

#include <QCoroTask>

class Session;

// Closes the session after a refused login, trying again when deleting a stored key fails, so that no open session
// stays behind the login screen. False when every attempt failed. Never throws.
QCoro::Task<bool> fermerSession(Session &session);
