#pragma once

#include <cstdint>

#include "EngineProject.h"
#include "Geometrie.h"
#include "zendaro_moteur.h"

namespace hote
{

// The UI engine library as the host uses it; every call on the host's GUI thread.
class MoteurHote
{
public:
    virtual ~MoteurHote() = default;

    // Null when the engine cannot start.
    virtual ZendaroEngine *createEngine(const EngineProject &projet) = 0;
    // Takes ownership of the engine, even when it gives no view (null).
    virtual ZendaroViewController *createViewController(int largeur, int hauteur, ZendaroEngine *moteur) = 0;
    // Ends the view and its engine.
    virtual void destroyViewController(ZendaroViewController *controleur) = 0;
    virtual ZendaroEngine *engineOfController(ZendaroViewController *controleur) = 0;
    virtual Fenetre childWindowOfView(ZendaroViewController *controleur) = 0;
    virtual void onNextFrame(ZendaroViewController *controleur, ZendaroFrameCallback rappel, void *donnee) = 0;
    virtual void requestFrame(ZendaroViewController *controleur) = 0;
    // True when the engine handled the message; its result is then in resultat.
    virtual bool offerWindowMessage(ZendaroViewController *controleur,
        Fenetre fenetre,
        std::uint32_t message,
        std::uintptr_t wparam,
        std::intptr_t lparam,
        std::intptr_t &resultat) = 0;
    virtual void reloadEngineFonts(ZendaroEngine *moteur) = 0;
    virtual void resyncEngineOutput() = 0;
    // Null when the engine knows no plugin of that name.
    virtual ZendaroRegistrar *registrarOfPlugin(ZendaroEngine *moteur, const char *nomPlugin) = 0;
};

}
