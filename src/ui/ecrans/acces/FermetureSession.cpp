#include "ui/ecrans/acces/FermetureSession.h"

#include <exception>

#include "donnees/session/Session.h"

namespace
{
constexpr int tentatives = 3;
}

QCoro::Task<bool> fermerSession(Session &session)
{
    for (int i = 0; i < tentatives; ++i) {
        try {
            co_await session.fermer();
            co_return true;
        } catch (const std::exception &e) {
            // The error names the key and the operation, never a value.
            qWarning("Fermeture de la session : %s", e.what());
        }
    }
    co_return false;
}
