// A stand-in for the engine library, for testing the host under Wine: its view is a plain child window that
// draws a frame when asked, and every call the host makes is written to a journal (UTF-8 "key=value" lines).
// Environment: ZENDARO_FACTICE_JOURNAL the journal's path, ZENDARO_FACTICE_REFUS=1 refuses to make a view,
// ZENDARO_FACTICE_FERMER=1 closes the host's window once it has been shown.
#include <cstdio>
#include <string>

#include "zendaro_moteur.h"

#include <windows.h>

// Owned by its view once that exists, and freed with it. The count of registrars handed out goes
// to the journal at the end.
struct ZendaroEngine {
    int plugins = 0;
};

// Only its address matters: plugins receive a pointer to one shared object.
struct ZendaroRegistrar {
    int inutilise = 0;
};

// The state of one view, reachable from its window through GWLP_USERDATA. It owns the engine and
// the window, and ZendaroDestroyViewController releases both.
struct ZendaroViewController {
    ZendaroEngine *engine = nullptr;
    HWND fenetre = nullptr;
    // Runs once, at the next frame, and is then cleared.
    ZendaroFrameCallback rappel = nullptr;
    void *donnee = nullptr;
    int trames = 0;
    // Reported only as zero or not, so the journal does not depend on how many messages the system
    // sends.
    int messagesOfferts = 0;
};

namespace
{

// Posted by ZendaroRequestFrame and handled by procedureVue; the WM_APP range does not clash with
// system messages.
constexpr UINT MessageTrame = WM_APP + 1;
constexpr wchar_t ClasseVue[] = L"ZENDARO_FACTICE_VUE";

ZendaroRegistrar s_registrar;

std::wstring variable(const wchar_t *nom)
{
    wchar_t valeur[1024];
    const DWORD longueur = GetEnvironmentVariableW(nom, valeur, 1024);
    // A value that does not fit makes the call return the needed size, 1024 or more, so it reads
    // as empty, like an unset variable.
    return longueur > 0 && longueur < 1024 ? std::wstring(valeur, longueur) : std::wstring();
}

std::string utf8(const std::wstring &texte)
{
    if (texte.empty())
        return {};
    // The first call measures, the second converts. The explicit length leaves the terminating
    // null out of the count: a single "é" gives 2 bytes.
    const int longueur =
        WideCharToMultiByte(CP_UTF8, 0, texte.c_str(), int(texte.size()), nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(longueur), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texte.c_str(), int(texte.size()), resultat.data(), longueur, nullptr, nullptr);
    return resultat;
}

// Writes each byte as two digits, so an argument with line breaks or non-ASCII text stays on one
// journal line: "é" in UTF-8 gives c3a9. Null gives an empty text.
std::string hexa(const char *texte)
{
    static const char chiffres[] = "0123456789abcdef";
    std::string resultat;
    // Unsigned, because a negative char would index outside the digit table.
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(texte); c && *c; ++c) {
        resultat.push_back(chiffres[*c >> 4]);
        resultat.push_back(chiffres[*c & 15]);
    }
    return resultat;
}

void noter(const std::string &ligne)
{
    const std::wstring chemin = variable(L"ZENDARO_FACTICE_JOURNAL");
    if (chemin.empty())
        return;
    // Opened and closed for each line, so lines already written survive an abrupt end of the
    // process. Binary mode keeps the line ends as a bare \n.
    FILE *journal = _wfopen(chemin.c_str(), L"ab");
    if (!journal)
        return;
    std::fputs(ligne.c_str(), journal);
    std::fputc('\n', journal);
    std::fclose(journal);
}

// Gives position and size, not the four edges: (10, 10, 1376, 830) becomes "10,10,1366,820".
std::string rectangle(const RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + ","
        + std::to_string(r.bottom - r.top);
}

// Draws nothing itself: it counts the frame and runs the waiting callback. On the first frame it
// also records the host window's state on both sides of that callback, so the journal shows
// whether the callback made the window visible.
void dessinerTrame(ZendaroViewController *vue)
{
    ++vue->trames;
    HWND racine = GetAncestor(vue->fenetre, GA_ROOT);
    const bool premiere = vue->trames == 1;
    if (premiere) {
        // Must come before the callback. A view that is its own root has no host window and counts
        // as not visible.
        noter("visible_avant_trame=" + std::to_string(racine && racine != vue->fenetre && IsWindowVisible(racine)));
        wchar_t titre[256] = {};
        GetWindowTextW(racine, titre, 256);
        noter("titre=" + utf8(titre));
        RECT r{};
        GetWindowRect(racine, &r);
        noter("fenetre=" + rectangle(r));
        GetClientRect(racine, &r);
        RECT vueRect{};
        GetClientRect(vue->fenetre, &vueRect);
        // Both client rectangles start at (0, 0), so equality here compares sizes; the next entry
        // checks the parent.
        noter("contenu_couvre_client=" + std::to_string(EqualRect(&r, &vueRect) != 0));
        noter("contenu_enfant=" + std::to_string(GetParent(vue->fenetre) == racine));
    }
    if (ZendaroFrameCallback rappel = vue->rappel) {
        // Cleared before the call, so a callback registered from inside it is kept for the next
        // frame.
        vue->rappel = nullptr;
        rappel(vue->donnee);
    }
    if (premiere) {
        noter("visible_apres_trame=" + std::to_string(IsWindowVisible(racine) != 0));
        noter("contenu_a_focus=" + std::to_string(GetFocus() == vue->fenetre));
        // The host keeps its content covering the client area when the window is resized.
        SetWindowPos(racine, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
        // SetWindowPos delivers the size messages before it returns, so the host has already
        // reacted. 900 x 600 is the outer size; the client area is smaller by the frame.
        RECT client{};
        RECT contenu{};
        GetClientRect(racine, &client);
        GetClientRect(vue->fenetre, &contenu);
        noter("client_apres_redimension=" + rectangle(client));
        noter("contenu_apres_redimension=" + rectangle(contenu));
        // Posted, not sent: the close is handled after this function has returned, while the view
        // is no longer in use here.
        if (variable(L"ZENDARO_FACTICE_FERMER") == L"1")
            PostMessageW(racine, WM_CLOSE, 0, 0);
    }
}

LRESULT CALLBACK procedureVue(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Null during window creation and again once destruction has begun; a frame message still
    // queued then does nothing.
    auto *vue = reinterpret_cast<ZendaroViewController *>(GetWindowLongPtrW(fenetre, GWLP_USERDATA));
    switch (message) {
    case MessageTrame:
        if (vue)
            dessinerTrame(vue);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT peinture;
        // BeginPaint marks the area as painted; without it WM_PAINT would keep coming back.
        HDC contexte = BeginPaint(fenetre, &peinture);
        HBRUSH pinceau = CreateSolidBrush(RGB(0x1f, 0x6f, 0x5c));
        FillRect(contexte, &peinture.rcPaint, pinceau);
        DeleteObject(pinceau);
        EndPaint(fenetre, &peinture);
        return 0;
    }
    default:
        return DefWindowProcW(fenetre, message, wparam, lparam);
    }
}

// Finds the module that contains procedureVue, which need not be the program's executable. The
// reference count is left alone, so there is nothing to free.
HINSTANCE moduleCourant()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&procedureVue),
        &module);
    return module;
}

}

extern "C" {

// Writes the project to the journal and keeps none of its pointers. Null texts are logged as
// empty, and a null project gives null.
ZendaroEngine *ZendaroCreateEngine(const ZendaroEngineProject *project)
{
    if (!project)
        return nullptr;
    noter(std::string("assets=") + (project->assetsPath ? project->assetsPath : ""));
    noter(std::string("icu=") + (project->icuDataPath ? project->icuDataPath : ""));
    noter(std::string("aot=") + (project->aotLibraryPath ? project->aotLibraryPath : ""));
    noter(std::string("entree=") + (project->entryPoint ? project->entryPoint : ""));
    noter("options=" + std::to_string(project->options[0]) + "," + std::to_string(project->options[1]));
    noter("arguments=" + std::to_string(project->entryPointArgumentCount));
    for (int i = 0; i < project->entryPointArgumentCount; ++i)
        noter("argument=" + hexa(project->entryPointArguments[i]));
    return new ZendaroEngine;
}

// Takes over the engine: when the view is refused or its window cannot be made, the engine is
// deleted here and the caller must not use it again.
ZendaroViewController *ZendaroCreateViewController(int32_t width, int32_t height, ZendaroEngine *engine)
{
    noter("vue=" + std::to_string(width) + "x" + std::to_string(height));
    if (!engine)
        return nullptr;
    if (variable(L"ZENDARO_FACTICE_REFUS") == L"1") {
        noter("vue_refusee=1");
        delete engine;
        return nullptr;
    }
    WNDCLASSW classe{};
    classe.lpfnWndProc = &procedureVue;
    classe.hInstance = moduleCourant();
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.lpszClassName = ClasseVue;
    // The result is ignored because for a second view the class already exists and can be used as
    // it is.
    RegisterClassW(&classe);
    // Made under the message-only parent, like an engine whose host adopts the view afterwards.
    HWND fenetre = CreateWindowExW(0,
        ClasseVue,
        L"",
        WS_CHILD | WS_VISIBLE,
        0,
        0,
        width,
        height,
        HWND_MESSAGE,
        nullptr,
        classe.hInstance,
        nullptr);
    if (!fenetre) {
        delete engine;
        return nullptr;
    }
    auto *vue = new ZendaroViewController;
    vue->engine = engine;
    vue->fenetre = fenetre;
    // Set once the view is complete, so messages sent during creation never see a half-filled one.
    SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(vue));
    return vue;
}

// The journal entries come first because they read the engine and the view. The engine is deleted
// too, so pointers from ZendaroEngineOfController end here.
void ZendaroDestroyViewController(ZendaroViewController *controller)
{
    if (!controller)
        return;
    noter("plugins=" + std::to_string(controller->engine->plugins));
    noter("messages_offerts=" + std::to_string(controller->messagesOfferts > 0));
    noter("vue_detruite=1");
    // Detached before DestroyWindow, whose messages would otherwise find the view being torn down.
    SetWindowLongPtrW(controller->fenetre, GWLP_USERDATA, 0);
    DestroyWindow(controller->fenetre);
    delete controller->engine;
    delete controller;
}

ZendaroEngine *ZendaroEngineOfController(ZendaroViewController *controller)
{
    return controller ? controller->engine : nullptr;
}

uintptr_t ZendaroChildWindowOfView(ZendaroViewController *controller)
{
    return controller ? reinterpret_cast<uintptr_t>(controller->fenetre) : 0;
}

// Holds one callback: a later call replaces it. userData must stay valid until the frame has run.
void ZendaroOnNextFrame(ZendaroViewController *controller, ZendaroFrameCallback callback, void *userData)
{
    if (!controller)
        return;
    controller->rappel = callback;
    controller->donnee = userData;
}

// The frame is drawn off-screen from the message loop, whether the window shows or not.
void ZendaroRequestFrame(ZendaroViewController *controller)
{
    if (controller)
        PostMessageW(controller->fenetre, MessageTrame, 0, 0);
}

// Counts the offer and answers 0, leaving the result pointer untouched.
int32_t ZendaroOfferWindowMessage(
    ZendaroViewController *controller, uintptr_t, uint32_t, uintptr_t, intptr_t, intptr_t *)
{
    if (controller)
        ++controller->messagesOfferts;
    return 0;
}

void ZendaroReloadEngineFonts(ZendaroEngine *) { }

void ZendaroResyncEngineOutput(void) { }

// The name is logged even without an engine, but only a call with an engine is counted and gets a
// registrar.
ZendaroRegistrar *ZendaroRegistrarOfPlugin(ZendaroEngine *engine, const char *pluginName)
{
    noter(std::string("plugin=") + (pluginName ? pluginName : ""));
    if (!engine)
        return nullptr;
    ++engine->plugins;
    return &s_registrar;
}

// Gives the monitor's DPI, or 96, a scale of 1, when the library, the function or the monitor is
// not available. A DPI of 144 means a scale of 1.5.
uint32_t ZendaroMonitorDpi(uintptr_t monitor)
{
    using Fonction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    UINT dpi = 96;
    UINT dpiY = 96;
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        auto lire =
            reinterpret_cast<Fonction>(reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
        if (!lire || lire(reinterpret_cast<HMONITOR>(monitor), 0, &dpi, &dpiY) != S_OK)
            dpi = 96;
        FreeLibrary(shcore);
    }
    noter("dpi=" + std::to_string(dpi));
    return dpi;
}

// Places and shows the view's own window. SWP_NOSIZE makes the two zeros ignored, so the size
// stays; the title is not used.
void ZendaroShowView(ZendaroViewController *controller, int32_t x, int32_t y, const char *)
{
    if (controller) {
        SetWindowPos(controller->fenetre, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(controller->fenetre, SW_SHOWNORMAL);
    }
}

int32_t ZendaroRunLoop(ZendaroEngine *)
{
    MSG message{};
    // Stops on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
}
