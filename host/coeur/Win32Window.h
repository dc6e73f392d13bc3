#pragma once

#include <cstdint>
#include <string_view>

#include "Geometrie.h"

namespace hote
{

class ApiFenetres;

// A top-level window: registers the window class once per process, creates the native window at a DPI-scaled
// place, routes its messages to HandleMessage, keeps a content child covering the client area, follows DPI and
// theme changes, and ends the message loop when closed if asked. GUI thread only.
class Win32Window
{
public:
    static constexpr std::u16string_view WindowClassName = u"ZENDARO_FENETRE_HOTE";

    explicit Win32Window(ApiFenetres &api);
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;
    // Destroys a native window still open. Derived classes release their own resources first: from here on
    // their hooks are no longer reached.
    virtual ~Win32Window();

    // Creates the window hidden; true when it exists and OnCreated succeeded.
    bool Open(std::u16string_view titre, Point origine, Taille taille);
    bool Reveal();
    void SetContentWindow(Fenetre contenu);
    [[nodiscard]] Rectangle ClientArea();
    void SetQuitWhenClosed(bool quitter);
    void DestroyNativeWindow();

    [[nodiscard]] Fenetre handle() const
    {
        return m_fenetre;
    }

    // The procedure of the window class; the backend's trampoline passes its native API.
    static std::intptr_t WindowProcedure(
        ApiFenetres &api, Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

    [[nodiscard]] static int activeWindowCount()
    {
        return s_activeWindowCount;
    }
    [[nodiscard]] static bool windowClassRegistered()
    {
        return s_windowClassRegistered;
    }

protected:
    virtual std::intptr_t HandleMessage(
        Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    virtual bool OnCreated();
    virtual void OnDestroyed();

private:
    ApiFenetres &m_api;
    bool m_quitterALaFermeture = false;
    Fenetre m_fenetre = 0;
    Fenetre m_contenu = 0;

    // Used from the GUI thread alone.
    static inline int s_activeWindowCount = 0;
    static inline bool s_windowClassRegistered = false;
};

}
