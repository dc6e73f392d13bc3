/*
 * Copies the session values a write needs into a separate struct, so later changes to the session
 * do not reach it.
 */
#include "donnees/sync/ContexteEcriture.h"

#include "donnees/session/Session.h"

namespace
{

std::optional<QString> texteDe(const nlohmann::ordered_json &carte, const char *cle)
{
    const auto it = carte.find(cle);
    // A JSON null counts as absent, not as the text "null".
    if (it == carte.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Other kinds keep their JSON text, so true becomes "true".
    return QString::fromStdString(it->dump());
}

}

ContexteEcriture ContexteEcriture::depuis(const Session &session)
{
    ContexteEcriture contexte;
    contexte.prefixe = session.prefixe();
    contexte.devisePrincipale = texteDe(session.entreprise(), "devise_principale");
    contexte.utilisateurId = texteDe(session.utilisateur(), "id");
    return contexte;
}
