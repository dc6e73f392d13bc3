/*
 * Turns the user map's "id" into text: a string is taken without JSON quotes, and a number such as
 * 12 becomes "12".
 */
#include "donnees/session/IdUtilisateur.h"

#include "donnees/session/Session.h"

std::optional<QString> idUtilisateur(const Session &session)
{
    const auto &carte = session.utilisateur();
    const auto id = carte.find("id");
    if (id == carte.end() || id->is_null())
        return std::nullopt;
    if (id->is_string())
        return QString::fromStdString(id->get<std::string>());
    return QString::fromStdString(id->dump());
}
