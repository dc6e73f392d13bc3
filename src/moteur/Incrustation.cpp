/*
 * Wraps the view in a native Win32 child window that a host can adopt, and undoes this in an order
 * that leaves the view alive. The constructor creates a hidden parent and the child, then makes
 * the view's Qt window a child of that one; afterwards the window procedure passes size and focus
 * on to the view. Elsewhere than on Windows no window is made and the handle stays 0.
 */
#include "moteur/Incrustation.h"

#include <QWindow>

#if defined(Q_OS_WIN)
#include <windows.h>

namespace
{

constexpr wchar_t ClasseConteneur[] = L"ZendaroConteneurVue";

// The window's user data holds the address of the QPointer, not of the widget, so a destroyed view
// reads as null. It is also null until the constructor stores it, and for the waiting window.
QWidget *vueDe(HWND fenetre)
{
    auto *vue = reinterpret_cast<QPointer<QWidget> *>(GetWindowLongPtrW(fenetre, GWLP_USERDATA));
    return vue ? vue->data() : nullptr;
}

LRESULT CALLBACK procedureConteneur(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
        // The host sizes the child in device pixels; the view measures in device-independent ones.
        if (QWidget *vue = vueDe(fenetre)) {
            // At a ratio of 1.5, a child of 1200 by 900 pixels gives a view of 800 by 600.
            const qreal ratio = vue->devicePixelRatioF();
            vue->setGeometry(0, 0, int(LOWORD(lparam) / ratio), int(HIWORD(lparam) / ratio));
        }
        return 0;
    case WM_SETFOCUS:
        if (QWidget *vue = vueDe(fenetre); vue && vue->internalWinId())
            SetFocus(reinterpret_cast<HWND>(vue->internalWinId()));
        return 0;
    case WM_ERASEBKGND:
        // The view covers the whole child: nothing to erase under it.
        return 1;
    default:
        return DefWindowProcW(fenetre, message, wparam, lparam);
    }
}

HINSTANCE module()
{
    // Finds the module that contains this code, which may be a library and not the host's
    // executable. The reference count is left unchanged, so nothing has to be released.
    HMODULE resultat = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&procedureConteneur),
        &resultat);
    return resultat;
}

}

Incrustation::Incrustation(QWidget *vue)
    : m_vue(vue)
{
    // A class name can be registered once per module, so the static keeps the first result for
    // later instances.
    static const bool classeEnregistree = [] {
        WNDCLASSW classe{};
        classe.lpfnWndProc = procedureConteneur;
        classe.hInstance = module();
        classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        classe.lpszClassName = ClasseConteneur;
        return RegisterClassW(&classe) != 0;
    }();
    if (!classeEnregistree)
        return;
    const qreal ratio = vue->devicePixelRatioF();
    const int largeur = int(vue->width() * ratio);
    const int hauteur = int(vue->height() * ratio);
    // A WS_CHILD window cannot be created without a parent; this one is never shown.
    HWND attente =
        CreateWindowExW(0, ClasseConteneur, L"", WS_POPUP, 0, 0, largeur, hauteur, nullptr, nullptr, module(), nullptr);
    HWND conteneur = CreateWindowExW(0,
        ClasseConteneur,
        L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
        0,
        0,
        largeur,
        hauteur,
        attente,
        nullptr,
        module(),
        nullptr);
    m_attente = reinterpret_cast<std::uintptr_t>(attente);
    m_conteneur = reinterpret_cast<std::uintptr_t>(conteneur);
    if (!conteneur)
        return;
    SetWindowLongPtrW(conteneur, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_vue));
    // Forces the native window to exist; without it windowHandle() could be null below.
    vue->winId();
    m_conteneurQt = QWindow::fromWinId(WId(conteneur));
    vue->windowHandle()->setParent(m_conteneurQt);
    vue->move(0, 0);
    vue->show();
}

Incrustation::~Incrustation()
{
    if (m_conteneur)
        SetWindowLongPtrW(reinterpret_cast<HWND>(m_conteneur), GWLP_USERDATA, 0);
    // Must precede the delete: a QWindow destroys its children, the view's window included.
    if (m_vue && m_vue->windowHandle())
        m_vue->windowHandle()->setParent(nullptr);
    delete m_conteneurQt;
    if (m_conteneur)
        DestroyWindow(reinterpret_cast<HWND>(m_conteneur));
    if (m_attente)
        DestroyWindow(reinterpret_cast<HWND>(m_attente));
}

#else

Incrustation::Incrustation(QWidget *vue)
    : m_vue(vue)
{
}

Incrustation::~Incrustation() = default;

#endif

std::uintptr_t Incrustation::fenetre() const
{
    return m_conteneur;
}
