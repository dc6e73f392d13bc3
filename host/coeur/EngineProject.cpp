/*
 * Builds the engine's three paths by joining fixed names to the data folder, without checking that
 * they exist.
 */
#include "EngineProject.h"

namespace hote
{

EngineProject EngineProject::depuisDossier(const std::u16string &dossierDonnees)
{
    EngineProject projet;
    projet.assetsPath = dossierDonnees + u"\\" + std::u16string(DossierRessources);
    projet.icuDataPath = dossierDonnees + u"\\icudtl.dat";
    projet.aotLibraryPath = dossierDonnees + u"\\app.so";
    return projet;
}

}
