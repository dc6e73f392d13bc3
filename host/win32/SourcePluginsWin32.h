#pragma once

#include <string>

#include "SourcePlugins.h"

namespace hote
{

// Each plugin is a library "<name>.dll" beside the program that publishes "<name>Register". Libraries load by
// full path, never through the search path, and stay loaded for the process's life.
class SourcePluginsWin32 final : public SourcePlugins
{
public:
    explicit SourcePluginsWin32(std::u16string dossierProgramme);

    FonctionEnregistrementPlugin fonctionEnregistrement(std::string_view nomPlugin) override;

private:
    std::u16string m_dossier;
};

}
