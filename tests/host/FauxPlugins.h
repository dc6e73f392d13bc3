#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "NativePlugins.h"

// Plugin libraries as a fake: every registration lands in one shared journal, in call order.
class FauxPlugins final : public hote::SourcePlugins
{
public:
    std::set<std::string> absents;

    static std::vector<std::pair<std::string, ZendaroRegistrar *>> &enregistres()
    {
        static std::vector<std::pair<std::string, ZendaroRegistrar *>> journal;
        return journal;
    }

    hote::FonctionEnregistrementPlugin fonctionEnregistrement(std::string_view nom) override
    {
        if (absents.count(std::string(nom)))
            return nullptr;
        // One function per position, so the journal shows which plugin's function ran.
        static constexpr hote::FonctionEnregistrementPlugin fonctions[] = { &enregistrer<0>,
            &enregistrer<1>,
            &enregistrer<2>,
            &enregistrer<3>,
            &enregistrer<4>,
            &enregistrer<5>,
            &enregistrer<6> };
        for (std::size_t i = 0; i < hote::NomsPluginsNatifs.size(); ++i)
            if (hote::NomsPluginsNatifs[i] == nom)
                return fonctions[i];
        return nullptr;
    }

private:
    template <std::size_t I> static void enregistrer(ZendaroRegistrar *registrar)
    {
        enregistres().emplace_back(std::string(hote::NomsPluginsNatifs[I]), registrar);
    }
};
