#pragma once

#include <QString>
#include <optional>

class Session;

// The id of the session's user map in its text form ("id" may come as a number); none when absent or null.
[[nodiscard]] std::optional<QString> idUtilisateur(const Session &session);
