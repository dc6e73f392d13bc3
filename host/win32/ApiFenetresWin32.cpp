/*
 * Carries out the host's window operations with Win32 calls, turning the host's integer handles
 * and UTF-16 views into HWNDs and terminated wide strings on the way. The constructor publishes
 * the object in s_api, because the system calls the static window procedure without an instance;
 * that procedure then forwards messages to Win32Window::WindowProcedure, which gets this same
 * object back as its API. Creating, moving or destroying a window can re-enter the procedure
 * before the call returns. The object therefore has to exist before the first window and outlive
 * the last one.
 */
#include "ApiFenetresWin32.h"

#include <cstddef>
#include <string>

#include "MessagesFenetre.h"
#include "Win32Window.h"
#include "zendaro_moteur.h"

#include <dwmapi.h>

namespace hote
{

// The code-unit copy in large() depends on this: with equal sizes, surrogate pairs pass through
// unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
static_assert(message::Destroy == WM_DESTROY && message::Size == WM_SIZE && message::Activate == WM_ACTIVATE);
static_assert(message::FontChange == WM_FONTCHANGE && message::NcCreate == WM_NCCREATE);
static_assert(message::DpiChanged == WM_DPICHANGED);
static_assert(message::DwmColorizationColorChanged == WM_DWMCOLORIZATIONCOLORCHANGED);
static_assert(style::Visible == WS_VISIBLE && style::OverlappedWindow == WS_OVERLAPPEDWINDOW);
static_assert(TypeRegistreDword == REG_DWORD);
// With the same size and offsets, a RECT read through a Rectangle pointer has each edge in its
// place.
static_assert(sizeof(Rectangle) == sizeof(RECT) && offsetof(Rectangle, gauche) == offsetof(RECT, left)
    && offsetof(Rectangle, haut) == offsetof(RECT, top) && offsetof(Rectangle, droite) == offsetof(RECT, right)
    && offsetof(Rectangle, bas) == offsetof(RECT, bottom));

namespace
{

// Not in older SDK headers; its value is fixed by the system.
constexpr DWORD AttributBarreSombre = 20;

// The live instance, or null before construction and after destruction.
ApiFenetresWin32 *s_api = nullptr;

// The copy also supplies the terminating null that a view does not promise and the Win32 calls
// need.
std::wstring large(std::u16string_view texte)
{
    return std::wstring(texte.begin(), texte.end());
}

HWND hwnd(Fenetre fenetre)
{
    return reinterpret_cast<HWND>(fenetre);
}

}

ApiFenetresWin32::ApiFenetresWin32(HINSTANCE instance)
    : m_instance(instance)
{
    s_api = this;
}

ApiFenetresWin32::~ApiFenetresWin32()
{
    s_api = nullptr;
}

// Without an instance, messages still get the system's default handling, so a window that outlives
// the object keeps working.
LRESULT CALLBACK ApiFenetresWin32::procedure(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!s_api)
        return DefWindowProcW(fenetre, message, wparam, lparam);
    return Win32Window::WindowProcedure(*s_api, reinterpret_cast<Fenetre>(fenetre), message, wparam, lparam);
}

bool ApiFenetresWin32::enregistrerClasse(std::u16string_view nom)
{
    // Must live until RegisterClassW returns, since the description only points at its characters.
    const std::wstring classe = large(nom);
    WNDCLASSW description{};
    // A change of width or height invalidates the whole client area, not just the uncovered strip.
    description.style = CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = &ApiFenetresWin32::procedure;
    description.hInstance = m_instance;
    description.hIcon = LoadIconW(m_instance, MAKEINTRESOURCEW(101));
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = classe.c_str();
    return RegisterClassW(&description) != 0;
}

// Fails while a window of the class still exists, so the last one must be destroyed first.
bool ApiFenetresWin32::desenregistrerClasse(std::u16string_view nom)
{
    return UnregisterClassW(large(nom).c_str(), m_instance) != 0;
}

Moniteur ApiFenetresWin32::moniteurLePlusProche(Point point)
{
    // A point outside every monitor still gives the nearest one.
    return reinterpret_cast<Moniteur>(MonitorFromPoint(POINT{ point.x, point.y }, MONITOR_DEFAULTTONEAREST));
}

std::uint32_t ApiFenetresWin32::dpiMoniteur(Moniteur moniteur)
{
    return ZendaroMonitorDpi(moniteur);
}

Fenetre ApiFenetresWin32::creerFenetre(std::u16string_view classe,
    std::u16string_view titre,
    std::uint32_t style,
    Point origine,
    Taille taille,
    void *parametre)
{
    // The procedure receives the first messages before this call returns, so the handle is not yet
    // known to the caller then; parametre travels with the creation message and is read by
    // parametreCreation.
    HWND fenetre = CreateWindowExW(0,
        large(classe).c_str(),
        large(titre).c_str(),
        style,
        origine.x,
        origine.y,
        taille.largeur,
        taille.hauteur,
        nullptr,
        nullptr,
        m_instance,
        parametre);
    return reinterpret_cast<Fenetre>(fenetre);
}

bool ApiFenetresWin32::detruireFenetre(Fenetre fenetre)
{
    return DestroyWindow(hwnd(fenetre)) != 0;
}

std::intptr_t ApiFenetresWin32::traitementParDefaut(
    Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    return DefWindowProcW(hwnd(fenetre), message, wparam, lparam);
}

// Valid only for the lparam of a creation message, where it points to a CREATESTRUCTW; zero gives
// null.
void *ApiFenetresWin32::parametreCreation(std::intptr_t lparam)
{
    const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lparam);
    return creation ? creation->lpCreateParams : nullptr;
}

void ApiFenetresWin32::definirDonneeUtilisateur(Fenetre fenetre, void *donnee)
{
    SetWindowLongPtrW(hwnd(fenetre), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(donnee));
}

// Null until definirDonneeUtilisateur has run, which covers messages that arrive before the
// creation message is handled.
void *ApiFenetresWin32::donneeUtilisateur(Fenetre fenetre)
{
    return reinterpret_cast<void *>(GetWindowLongPtrW(hwnd(fenetre), GWLP_USERDATA));
}

void ApiFenetresWin32::activerEchelleNonCliente(Fenetre fenetre)
{
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using Fonction = BOOL(WINAPI *)(HWND);
    // Looked up at run time, so the program still starts where User32 lacks this function; the
    // step is then skipped.
    auto activer =
        reinterpret_cast<Fonction>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (activer)
        activer(hwnd(fenetre));
    // Gives back only the reference taken above.
    FreeLibrary(user32);
}

void ApiFenetresWin32::posterQuitter(int code)
{
    PostQuitMessage(code);
}

void ApiFenetresWin32::placerFenetre(Fenetre fenetre, Point origine, Taille taille)
{
    // SWP_NOZORDER makes the null second argument ignored; SWP_NOACTIVATE leaves the focus where
    // it is.
    SetWindowPos(
        hwnd(fenetre), nullptr, origine.x, origine.y, taille.largeur, taille.hauteur, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApiFenetresWin32::deplacerFenetre(Fenetre fenetre, Point origine, Taille taille, bool repeindre)
{
    MoveWindow(hwnd(fenetre), origine.x, origine.y, taille.largeur, taille.hauteur, repeindre ? TRUE : FALSE);
}

Rectangle ApiFenetresWin32::zoneCliente(Fenetre fenetre)
{
    // Stays all zero if the call fails, giving an empty rectangle. Client coordinates start at (0,
    // 0), so right and bottom are the width and height.
    RECT zone{};
    GetClientRect(hwnd(fenetre), &zone);
    return Rectangle{ zone.left, zone.top, zone.right, zone.bottom };
}

void ApiFenetresWin32::definirParent(Fenetre enfant, Fenetre parent)
{
    SetParent(hwnd(enfant), hwnd(parent));
}

void ApiFenetresWin32::donnerFocus(Fenetre fenetre)
{
    SetFocus(hwnd(fenetre));
}

bool ApiFenetresWin32::montrer(Fenetre fenetre)
{
    // ShowWindow tells whether the window was visible before, not whether it succeeded: a first
    // show gives false.
    return ShowWindow(hwnd(fenetre), SW_SHOWNORMAL) != 0;
}

std::optional<ValeurRegistre> ApiFenetresWin32::lireValeurUtilisateur(std::u16string_view cle, std::u16string_view nom)
{
    const std::wstring sousCle = large(cle);
    const std::wstring valeur = large(nom);
    DWORD type = 0;
    DWORD taille = 0;
    // The first call asks only for the size, the second fills the buffer. A value that grows in
    // between makes the second call fail and counts as absent. RRF_NOEXPAND returns environment
    // references as stored.
    if (RegGetValueW(
            HKEY_CURRENT_USER, sousCle.c_str(), valeur.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &taille)
        != ERROR_SUCCESS)
        return std::nullopt;
    ValeurRegistre lue{ type, std::vector<std::uint8_t>(taille) };
    if (RegGetValueW(HKEY_CURRENT_USER,
            sousCle.c_str(),
            valeur.c_str(),
            RRF_RT_ANY | RRF_NOEXPAND,
            &type,
            lue.octets.data(),
            &taille)
        != ERROR_SUCCESS)
        return std::nullopt;
    lue.type = type;
    // The second call may report fewer bytes than the first.
    lue.octets.resize(taille);
    return lue;
}

void ApiFenetresWin32::definirBarreTitreSombre(Fenetre fenetre, bool sombre)
{
    // The attribute is read as a four-byte BOOL; passing the bool itself would give the wrong
    // size.
    const BOOL valeur = sombre ? TRUE : FALSE;
    DwmSetWindowAttribute(hwnd(fenetre), AttributBarreSombre, &valeur, sizeof valeur);
}

}
