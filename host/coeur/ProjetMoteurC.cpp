/*
 * Converts a project into the engine's C structure, whose pointers lead into strings this object
 * owns, so the structure must not be used after the object is gone.
 */
#include "ProjetMoteurC.h"

#include "Utf8.h"

namespace hote
{

ProjetMoteurC::ProjetMoteurC(const EngineProject &projet)
    : m_ressources(WideToUtf8(projet.assetsPath))
    , m_icu(WideToUtf8(projet.icuDataPath))
    , m_bibliotheque(WideToUtf8(projet.aotLibraryPath))
    , m_pointEntree(projet.entryPoint)
    , m_arguments(projet.entryPointArguments)
{
    m_pointeurs.reserve(m_arguments.size());
    // The pointers come from the member copy, not from the caller's project; changing m_arguments
    // later would leave them dangling.
    for (const auto &argument : m_arguments)
        m_pointeurs.push_back(argument.c_str());
    m_projet.assetsPath = m_ressources.c_str();
    m_projet.icuDataPath = m_icu.c_str();
    m_projet.aotLibraryPath = m_bibliotheque.c_str();
    m_projet.entryPoint = m_pointEntree.c_str();
    m_projet.entryPointArguments = m_pointeurs.empty() ? nullptr : m_pointeurs.data();
    m_projet.entryPointArgumentCount = static_cast<std::int32_t>(m_pointeurs.size());
    m_projet.options[0] = projet.options[0];
    m_projet.options[1] = projet.options[1];
}

}
