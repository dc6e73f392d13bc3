#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hote
{

// Where the engine finds its assets and the application library, and what the application's entry point receives.
struct EngineProject {
    std::u16string assetsPath;
    std::u16string icuDataPath;
    std::u16string aotLibraryPath;
    std::string entryPoint; // empty: the application library's default entry point
    std::vector<std::string> entryPointArguments; // UTF-8
    std::array<std::int32_t, 2> options{ 0, 0 };

    // The folder's name is the engine's convention; it lies in the data folder with the rest.
    static constexpr std::u16string_view DossierRessources = u"ressources_moteur";

    [[nodiscard]] static EngineProject depuisDossier(const std::u16string &dossierDonnees);
};

}
