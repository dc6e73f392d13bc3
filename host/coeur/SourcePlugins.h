#pragma once

#include <string_view>

#include "zendaro_moteur.h"

namespace hote
{

using FonctionEnregistrementPlugin = void (*)(ZendaroRegistrar *registrar);

// Finds the registration function a plugin library publishes.
class SourcePlugins
{
public:
    virtual ~SourcePlugins() = default;
    // Null when the plugin's library or its function is not there.
    virtual FonctionEnregistrementPlugin fonctionEnregistrement(std::string_view nomPlugin) = 0;
};

}
