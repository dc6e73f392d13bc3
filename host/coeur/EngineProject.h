#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zendaro_moteur.h"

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

// The project as the engine's C interface takes it: UTF-8 texts that live as long as this object.
class ProjetMoteurC final
{
public:
    explicit ProjetMoteurC(const EngineProject &projet);
    ProjetMoteurC(const ProjetMoteurC &) = delete;
    ProjetMoteurC &operator=(const ProjetMoteurC &) = delete;

    [[nodiscard]] const ZendaroEngineProject *donnees() const
    {
        return &m_projet;
    }

private:
    std::string m_ressources;
    std::string m_icu;
    std::string m_bibliotheque;
    std::string m_pointEntree;
    std::vector<std::string> m_arguments;
    std::vector<const char *> m_pointeurs;
    ZendaroEngineProject m_projet{};
};

}
