/*
 * Matches each listed plugin's registrar with its registration function.
 */
#include "NativePlugins.h"

#include <string>

#include "MoteurHote.h"

namespace hote
{

void RegisterNativePlugins(MoteurHote &moteur, ZendaroEngine *engine, SourcePlugins &plugins)
{
    for (const auto nom : NomsPluginsNatifs) {
        // A string_view promises no terminating zero, hence the temporary string, which lives
        // until the call returns.
        ZendaroRegistrar *registrar = moteur.registrarOfPlugin(engine, std::string(nom).c_str());
        const FonctionEnregistrementPlugin enregistrer = plugins.fonctionEnregistrement(nom);
        if (registrar && enregistrer)
            enregistrer(registrar);
    }
}

}
