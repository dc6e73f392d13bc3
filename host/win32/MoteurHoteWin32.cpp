/*
 * Passes the host's engine calls straight to the engine library's C functions, adding no checks of
 * its own. The one thing it keeps is the C form of the project, which createEngine builds and
 * stores, since the C structure refers to texts that must outlast the call. A view is then created
 * from the engine and later calls go through its controller.
 */
#include "MoteurHoteWin32.h"

#include "zendaro_moteur.h"

namespace hote
{

MoteurHoteWin32::MoteurHoteWin32() = default;

MoteurHoteWin32::~MoteurHoteWin32() = default;

ZendaroEngine *MoteurHoteWin32::createEngine(const EngineProject &projet)
{
    // Built on the heap so that its address stays the same when ownership moves to m_projet. It is
    // kept even if creation fails, and a second call releases the first project's texts.
    auto donnees = std::make_unique<ProjetMoteurC>(projet);
    ZendaroEngine *moteur = ZendaroCreateEngine(donnees->donnees());
    m_projet = std::move(donnees);
    return moteur;
}

ZendaroViewController *MoteurHoteWin32::createViewController(int largeur, int hauteur, ZendaroEngine *moteur)
{
    return ZendaroCreateViewController(largeur, hauteur, moteur);
}

void MoteurHoteWin32::destroyViewController(ZendaroViewController *controleur)
{
    ZendaroDestroyViewController(controleur);
}

ZendaroEngine *MoteurHoteWin32::engineOfController(ZendaroViewController *controleur)
{
    return ZendaroEngineOfController(controleur);
}

Fenetre MoteurHoteWin32::childWindowOfView(ZendaroViewController *controleur)
{
    return ZendaroChildWindowOfView(controleur);
}

void MoteurHoteWin32::onNextFrame(ZendaroViewController *controleur, ZendaroFrameCallback rappel, void *donnee)
{
    ZendaroOnNextFrame(controleur, rappel, donnee);
}

void MoteurHoteWin32::requestFrame(ZendaroViewController *controleur)
{
    ZendaroRequestFrame(controleur);
}

bool MoteurHoteWin32::offerWindowMessage(ZendaroViewController *controleur,
    Fenetre fenetre,
    std::uint32_t message,
    std::uintptr_t wparam,
    std::intptr_t lparam,
    std::intptr_t &resultat)
{
    // Any nonzero answer becomes true; the engine writes the message result through the pointer.
    return ZendaroOfferWindowMessage(controleur, fenetre, message, wparam, lparam, &resultat) != 0;
}

void MoteurHoteWin32::reloadEngineFonts(ZendaroEngine *moteur)
{
    ZendaroReloadEngineFonts(moteur);
}

void MoteurHoteWin32::resyncEngineOutput()
{
    ZendaroResyncEngineOutput();
}

ZendaroRegistrar *MoteurHoteWin32::registrarOfPlugin(ZendaroEngine *moteur, const char *nomPlugin)
{
    return ZendaroRegistrarOfPlugin(moteur, nomPlugin);
}

}
