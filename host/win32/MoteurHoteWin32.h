/*
 * Declares the engine interface bound directly to the library's exported functions. Engines,
 * controllers and registrars pass through as raw pointers that this class never frees by itself; a
 * view ends only through destroyViewController. Its sole state is the project data of the latest
 * createEngine call.
 */
#pragma once

#include <memory>

#include "MoteurHote.h"
#include "ProjetMoteurC.h"

namespace hote
{

// The engine library's C interface, linked at build time.
class MoteurHoteWin32 final : public MoteurHote
{
public:
    MoteurHoteWin32();
    // Releases the project texts, so an engine that still reads them must be gone first.
    ~MoteurHoteWin32() override;

    // One engine at a time: another call replaces the stored project.
    ZendaroEngine *createEngine(const EngineProject &projet) override;
    ZendaroViewController *createViewController(int largeur, int hauteur, ZendaroEngine *moteur) override;
    void destroyViewController(ZendaroViewController *controleur) override;
    ZendaroEngine *engineOfController(ZendaroViewController *controleur) override;
    Fenetre childWindowOfView(ZendaroViewController *controleur) override;
    void onNextFrame(ZendaroViewController *controleur, ZendaroFrameCallback rappel, void *donnee) override;
    void requestFrame(ZendaroViewController *controleur) override;
    bool offerWindowMessage(ZendaroViewController *controleur,
        Fenetre fenetre,
        std::uint32_t message,
        std::uintptr_t wparam,
        std::intptr_t lparam,
        std::intptr_t &resultat) override;
    void reloadEngineFonts(ZendaroEngine *moteur) override;
    void resyncEngineOutput() override;
    ZendaroRegistrar *registrarOfPlugin(ZendaroEngine *moteur, const char *nomPlugin) override;

private:
    // The texts handed to the engine stay valid while the engine may read them.
    std::unique_ptr<ProjetMoteurC> m_projet;
};

}
