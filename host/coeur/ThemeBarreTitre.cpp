/*
 * Reads the user's theme value and asks for a dark title bar when it is 0, a light one otherwise.
 */
#include "ThemeBarreTitre.h"

#include <cstring>

#include "ApiFenetres.h"
#include "MessagesFenetre.h"

namespace hote
{

void ApplyTitleBarTheme(ApiFenetres &api, Fenetre fenetre)
{
    const auto valeur = api.lireValeurUtilisateur(CleThemes, ValeurThemeClair);
    if (!valeur || valeur->type != TypeRegistreDword || valeur->octets.size() != sizeof(std::uint32_t))
        return;
    std::uint32_t clair = 0;
    // The size check above guarantees the four bytes copied here.
    std::memcpy(&clair, valeur->octets.data(), sizeof clair);
    api.definirBarreTitreSombre(fenetre, clair == 0);
}

}
