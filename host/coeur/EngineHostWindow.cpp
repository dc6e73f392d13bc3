#include "EngineHostWindow.h"

#include <ostream>
#include <utility>

#include "MessagesFenetre.h"
#include "MoteurHote.h"
#include "NativePlugins.h"

namespace hote
{

EngineHostWindow::EngineHostWindow(
    ApiFenetres &api, MoteurHote &moteur, SourcePlugins &plugins, std::ostream &erreur, EngineProject projet)
    : Win32Window(api)
    , m_moteur(moteur)
    , m_plugins(plugins)
    , m_erreur(erreur)
    , m_projet(std::move(projet))
{
}

// The base destructor only reaches its own OnDestroyed, so the view and its engine are released here.
EngineHostWindow::~EngineHostWindow()
{
    detruireControleur();
}

std::intptr_t EngineHostWindow::HandleMessage(
    Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (m_controleur) {
        std::intptr_t resultat = 0;
        if (m_moteur.offerWindowMessage(m_controleur, fenetre, message, wparam, lparam, resultat))
            return resultat;
    }
    if (message == message::FontChange && m_controleur)
        m_moteur.reloadEngineFonts(m_moteur.engineOfController(m_controleur));
    return Win32Window::HandleMessage(fenetre, message, wparam, lparam);
}

bool EngineHostWindow::OnCreated()
{
    if (!Win32Window::OnCreated())
        return false;
    const Rectangle zone = ClientArea();
    ZendaroEngine *moteur = m_moteur.createEngine(m_projet);
    ZendaroViewController *controleur =
        moteur ? m_moteur.createViewController(zone.largeur(), zone.hauteur(), moteur) : nullptr;
    if (!controleur)
        m_erreur << "Failed to create view controller." << std::endl;
    detruireControleur();
    m_controleur = controleur;
    if (!m_controleur || !m_moteur.engineOfController(m_controleur))
        return false;
    RegisterNativePlugins(m_moteur, m_moteur.engineOfController(m_controleur), m_plugins);
    SetContentWindow(m_moteur.childWindowOfView(m_controleur));
    m_moteur.onNextFrame(m_controleur, &EngineHostWindow::surTrame, this);
    // A frame drawn before the callback was set would otherwise leave the window hidden.
    m_moteur.requestFrame(m_controleur);
    return true;
}

void EngineHostWindow::OnDestroyed()
{
    detruireControleur();
}

void EngineHostWindow::surTrame(void *fenetre)
{
    static_cast<EngineHostWindow *>(fenetre)->Reveal();
}

// Forgets the controller before ending it: messages sent while the view goes down must not reach it.
void EngineHostWindow::detruireControleur()
{
    if (ZendaroViewController *controleur = std::exchange(m_controleur, nullptr))
        m_moteur.destroyViewController(controleur);
}

}
