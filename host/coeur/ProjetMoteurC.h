#pragma once

#include <string>
#include <vector>

#include "EngineProject.h"
#include "zendaro_moteur.h"

namespace hote
{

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
