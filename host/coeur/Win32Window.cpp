/*
 * Binds a native window to a C++ object and gives derived classes hooks for creation, messages and
 * destruction. Open creates the window, whose creation message stores the object's pointer in the
 * window; later messages find the object there and go to HandleMessage. Closing can start from the
 * object or from the system, and both ways meet in DestroyNativeWindow. The window class is shared
 * by all objects and is unregistered once none is left.
 */
#include "Win32Window.h"

#include "ApiFenetres.h"
#include "MessagesFenetre.h"
#include "ThemeBarreTitre.h"

namespace hote
{

Win32Window::Win32Window(ApiFenetres &api)
    : m_api(api)
{
    ++s_activeWindowCount;
}

Win32Window::~Win32Window()
{
    // Counted down first, so that the last object sees zero in DestroyNativeWindow and unregisters
    // the class.
    --s_activeWindowCount;
    DestroyNativeWindow();
}

bool Win32Window::Open(std::u16string_view titre, Point origine, Taille taille)
{
    // Reopening closes the previous window first. This object is still counted, so the class stays
    // registered.
    DestroyNativeWindow();
    if (!s_windowClassRegistered) {
        m_api.enregistrerClasse(WindowClassName);
        s_windowClassRegistered = true;
    }
    // The unscaled origin picks the monitor. At 144 DPI the scale is 1.5: origin 10 becomes 15 and
    // a size of 1366 x 820 becomes 2049 x 1230.
    const double echelle = EchelleDpi(m_api.dpiMoniteur(m_api.moniteurLePlusProche(origine)));
    // The style lacks the visible flag, so the window stays hidden until Reveal.
    const Fenetre fenetre = m_api.creerFenetre(WindowClassName,
        titre,
        style::OverlappedWindow,
        Point{ MettreAEchelle(origine.x, echelle), MettreAEchelle(origine.y, echelle) },
        Taille{ MettreAEchelle(taille.largeur, echelle), MettreAEchelle(taille.hauteur, echelle) },
        this);
    if (!fenetre)
        return false;
    ApplyTitleBarTheme(m_api, fenetre);
    return OnCreated();
}

bool Win32Window::Reveal()
{
    return m_api.montrer(m_fenetre);
}

void Win32Window::SetContentWindow(Fenetre contenu)
{
    m_contenu = contenu;
    m_api.definirParent(contenu, m_fenetre);
    const Rectangle zone = ClientArea();
    m_api.deplacerFenetre(contenu, Point{ zone.gauche, zone.haut }, Taille{ zone.largeur(), zone.hauteur() }, true);
    m_api.donnerFocus(contenu);
}

Rectangle Win32Window::ClientArea()
{
    return m_api.zoneCliente(m_fenetre);
}

void Win32Window::SetQuitWhenClosed(bool quitter)
{
    m_quitterALaFermeture = quitter;
}

void Win32Window::DestroyNativeWindow()
{
    // This hook can run more than once for the same window, because destroying it sends a Destroy
    // message that leads back here; overrides must bear repeated calls.
    OnDestroyed();
    if (m_fenetre) {
        const Fenetre fenetre = m_fenetre;
        // Cleared before the native call so that the nested Destroy message does not destroy the
        // handle again.
        m_fenetre = 0;
        m_api.detruireFenetre(fenetre);
    }
    if (s_activeWindowCount == 0) {
        m_api.desenregistrerClasse(WindowClassName);
        s_windowClassRegistered = false;
    }
}

std::intptr_t Win32Window::WindowProcedure(
    ApiFenetres &api, Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (message == message::NcCreate) {
        auto *objet = static_cast<Win32Window *>(api.parametreCreation(lparam));
        api.definirDonneeUtilisateur(fenetre, objet);
        api.activerEchelleNonCliente(fenetre);
        // The handle is stored while creerFenetre is still running, so messages handled during
        // creation, and OnCreated after it, can already use m_fenetre.
        if (objet)
            objet->m_fenetre = fenetre;
        return api.traitementParDefaut(fenetre, message, wparam, lparam);
    }
    // Messages that arrive before the creation message has bound an object get the default
    // treatment.
    if (auto *objet = static_cast<Win32Window *>(api.donneeUtilisateur(fenetre)))
        return objet->HandleMessage(fenetre, message, wparam, lparam);
    return api.traitementParDefaut(fenetre, message, wparam, lparam);
}

std::intptr_t Win32Window::HandleMessage(
    Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    switch (message) {
    case message::Destroy:
        // The system is already destroying the window, so the handle is dropped and
        // DestroyNativeWindow does just the remaining cleanup.
        m_fenetre = 0;
        DestroyNativeWindow();
        if (m_quitterALaFermeture)
            m_api.posterQuitter(0);
        return 0;
    case message::DpiChanged: {
        // lparam points to the rectangle the system proposes for the new DPI, already in scaled
        // pixels, so no scaling is applied here.
        const auto *suggere = reinterpret_cast<const Rectangle *>(lparam);
        if (suggere)
            m_api.placerFenetre(
                fenetre, Point{ suggere->gauche, suggere->haut }, Taille{ suggere->largeur(), suggere->hauteur() });
        return 0;
    }
    case message::Size: {
        const Rectangle zone = ClientArea();
        // Size messages can come before SetContentWindow has given the window any content.
        if (m_contenu)
            m_api.deplacerFenetre(
                m_contenu, Point{ zone.gauche, zone.haut }, Taille{ zone.largeur(), zone.hauteur() }, true);
        return 0;
    }
    case message::Activate:
        // Focus goes on to the content, so that keyboard input reaches it when the window is
        // activated again.
        if (m_contenu)
            m_api.donnerFocus(m_contenu);
        return 0;
    case message::DwmColorizationColorChanged:
        ApplyTitleBarTheme(m_api, fenetre);
        return 0;
    default:
        return m_api.traitementParDefaut(m_fenetre, message, wparam, lparam);
    }
}

bool Win32Window::OnCreated()
{
    return true;
}

void Win32Window::OnDestroyed() { }

}
