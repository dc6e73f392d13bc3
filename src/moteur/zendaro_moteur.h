/* The C interface a host program uses to run the application library.
 * Every function must be called on the host's GUI thread. */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define ZENDARO_API_EXPORT __declspec(dllexport)
#define ZENDARO_API_IMPORT __declspec(dllimport)
#else
#define ZENDARO_API_EXPORT __attribute__((visibility("default")))
#define ZENDARO_API_IMPORT
#endif
#if defined(ZENDARO_MOTEUR_EXPORT_BUILD)
#define ZENDARO_API ZENDARO_API_EXPORT
#else
#define ZENDARO_API ZENDARO_API_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZendaroEngine ZendaroEngine;
typedef struct ZendaroViewController ZendaroViewController;
typedef struct ZendaroRegistrar ZendaroRegistrar;
typedef void (*ZendaroFrameCallback)(void *userData);

typedef struct ZendaroEngineProject {
    const char *assetsPath; /* UTF-8 */
    const char *icuDataPath; /* UTF-8, may be empty */
    const char *aotLibraryPath; /* UTF-8, may be empty */
    const char *entryPoint; /* UTF-8, empty: the default entry point */
    const char *const *entryPointArguments;
    int32_t entryPointArgumentCount;
    int32_t options[2];
} ZendaroEngineProject;

/* Makes an engine; null when it cannot. */
ZENDARO_API ZendaroEngine *ZendaroCreateEngine(const ZendaroEngineProject *project);
/* Makes a view of the given size; takes ownership of the engine, even on failure (then returns null). */
ZENDARO_API ZendaroViewController *ZendaroCreateViewController(int32_t width, int32_t height, ZendaroEngine *engine);
/* Destroys the view and its engine. */
ZENDARO_API void ZendaroDestroyViewController(ZendaroViewController *controller);
/* The engine a view runs, owned by the view. */
ZENDARO_API ZendaroEngine *ZendaroEngineOfController(ZendaroViewController *controller);
/* The native window showing the view (HWND on Windows, X11 window id elsewhere). */
ZENDARO_API uintptr_t ZendaroChildWindowOfView(ZendaroViewController *controller);
/* Calls back once after the next frame is drawn. */
ZENDARO_API void ZendaroOnNextFrame(ZendaroViewController *controller, ZendaroFrameCallback callback, void *userData);
ZENDARO_API void ZendaroRequestFrame(ZendaroViewController *controller);
/* Offers a native window message; non-zero when the engine handled it, with its result in *result. */
ZENDARO_API int32_t ZendaroOfferWindowMessage(ZendaroViewController *controller,
    uintptr_t window,
    uint32_t message,
    uintptr_t wparam,
    intptr_t lparam,
    intptr_t *result);
ZENDARO_API void ZendaroReloadEngineFonts(ZendaroEngine *engine);
ZENDARO_API void ZendaroResyncEngineOutput(void);
/* The registrar a native plugin registers itself with; null when the name is unknown. */
ZENDARO_API ZendaroRegistrar *ZendaroRegistrarOfPlugin(ZendaroEngine *engine, const char *pluginName);
/* DPI of a monitor (96 when unknown). */
ZENDARO_API uint32_t ZendaroMonitorDpi(uintptr_t monitor);
/* Shows the view as a top-level window titled title at (x, y); for hosts that embed it in no window of their own. */
ZENDARO_API void ZendaroShowView(ZendaroViewController *controller, int32_t x, int32_t y, const char *title);
/* Runs the engine's event loop until the last window closes; for hosts without a native loop of their own. */
ZENDARO_API int32_t ZendaroRunLoop(ZendaroEngine *engine);

#ifdef __cplusplus
}
#endif
