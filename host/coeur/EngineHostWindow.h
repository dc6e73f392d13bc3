#pragma once

#include <iosfwd>

#include "EngineProject.h"
#include "Win32Window.h"
#include "zendaro_moteur.h"

namespace hote
{

class MoteurHote;
class SourcePlugins;

// The main window: hosts the engine's view as its content and shows itself once the engine drew a frame.
class EngineHostWindow final : public Win32Window
{
public:
    EngineHostWindow(
        ApiFenetres &api, MoteurHote &moteur, SourcePlugins &plugins, std::ostream &erreur, EngineProject projet);
    ~EngineHostWindow() override;

    [[nodiscard]] ZendaroViewController *viewController() const
    {
        return m_controleur;
    }

protected:
    std::intptr_t HandleMessage(
        Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;
    bool OnCreated() override;
    void OnDestroyed() override;

private:
    static void surTrame(void *fenetre);
    void detruireControleur();

    MoteurHote &m_moteur;
    SourcePlugins &m_plugins;
    std::ostream &m_erreur;
    EngineProject m_projet;
    ZendaroViewController *m_controleur = nullptr;
};

}
