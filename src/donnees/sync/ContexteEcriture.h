#pragma once

#include <QString>
#include <optional>

class Session;

// The session values a local write needs, copied on the UI thread before the job is posted: the database worker
// never reads the session itself.
struct ContexteEcriture {
    std::optional<QString> prefixe;
    // The company map's "devise_principale".
    std::optional<QString> devisePrincipale;
    // The user map's "id" as text ("7" for the number 7).
    std::optional<QString> utilisateurId;

    // UI thread only.
    [[nodiscard]] static ContexteEcriture depuis(const Session &session);
};
