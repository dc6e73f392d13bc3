// The first window as the user sees it, timed from outside the process by the X server it draws on: the launcher
// started on a fresh HOME (the login screen), its window found as soon as it is mapped, then polled every
// millisecond until its first pixel is drawn. The first drawn frame is compared with the window 1.5 s later:
// a frame replaced by another (a layout still settling) counts as not final.
//
// Usage: bench_premiere_fenetre <launcher> [benchmark options], under an X server (DISPLAY) and a session bus with
// an unlocked secret store; lancer.sh provides both.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TitreX.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Horloge = std::chrono::steady_clock;

std::string g_lanceur;
// Rows compared on each poll: enough to see any first frame, cheap enough to poll every millisecond.
constexpr int rangeesSondees = 24;
constexpr auto attenteFinale = std::chrono::milliseconds(1500);
// A text cursor blinking in a field changes a few pixels; a frame laid out again changes thousands.
constexpr long pixelsToleres = 400;

double ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Pixels of a rectangle of a drawable, row after row; empty when it cannot be read (not viewable yet).
std::vector<unsigned long> lire(Display *d, Drawable w, int x, int y, int largeur, int hauteur)
{
    std::vector<unsigned long> pixels;
    XImage *image = XGetImage(d, w, x, y, unsigned(largeur), unsigned(hauteur), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(size_t(largeur) * size_t(hauteur));
    for (int j = 0; j < hauteur; ++j)
        for (int i = 0; i < largeur; ++i)
            pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// CPU time the launcher's threads have had so far (the kernel's scheduler statistics, in nanoseconds): unlike the
// wall time, it hardly moves with the machine's load.
double cpuMs(pid_t pid)
{
    double total = 0;
    std::error_code erreur;
    for (const auto &tache : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", erreur)) {
        std::ifstream statistiques(tache.path() / "schedstat");
        double ns = 0;
        if (statistiques >> ns)
            total += ns / 1e6;
    }
    return total;
}

// An X error on a window that went away ends nothing here: the poll just reads nothing.
int ignorerErreur(Display *, XErrorEvent *)
{
    return 0;
}

struct Depart {
    double mappee = -1;
    double pixel = -1;
    double cpu = -1;
    long pixelsDifferents = -1;
    bool finale = false;
    std::string erreur;
};

class Sonde
{
public:
    Sonde(Display *d, int x, int y, int largeur, int hauteur)
        : m_d(d)
        , m_x(x)
        , m_y(y)
        , m_largeur(largeur)
        , m_hauteur(hauteur)
    {
    }
    // The sampled rows of `w` (the root: where the window will be).
    std::vector<unsigned long> rangees(Drawable w, bool racine) const
    {
        std::vector<unsigned long> toutes;
        for (int k = 0; k < rangeesSondees; ++k) {
            const int y = (m_hauteur - 1) * k / (rangeesSondees - 1);
            auto rangee = lire(m_d, w, racine ? m_x : 0, racine ? m_y + y : y, m_largeur, 1);
            if (rangee.empty())
                return {};
            toutes.insert(toutes.end(), rangee.begin(), rangee.end());
        }
        return toutes;
    }

private:
    Display *m_d;
    int m_x, m_y, m_largeur, m_hauteur;
};

Depart demarrer(Display *d)
{
    Depart resultat;
    const Window racine = DefaultRootWindow(d);
    // The window opens at (10, 10), 1366 × 820 at 96 DPI: what lies there before it is what an undrawn window shows.
    const Sonde sonde(d, 10, 10, 1366, 820);
    const std::vector<unsigned long> fond = sonde.rangees(racine, true);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XSync(d, True);

    char modele[] = "/tmp/premiere_fenetre_XXXXXX";
    const char *maison = mkdtemp(modele);
    if (!maison) {
        resultat.erreur = "mkdtemp";
        return resultat;
    }
    const auto debut = Horloge::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", maison, 1);
        for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
            unsetenv(variable);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(g_lanceur.c_str(), g_lanceur.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }

    Window fenetre = 0;
    std::vector<unsigned long> premiere;
    Horloge::time_point tPixel;
    const auto limite = debut + std::chrono::seconds(30);
    while (Horloge::now() < limite) {
        while (!fenetre && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == racine && titreFenetreX(d, e.xmap.window) == "Zendaro") {
                fenetre = e.xmap.window;
                resultat.mappee = ms(Horloge::now() - debut);
            }
        }
        if (fenetre) {
            const auto rangees = sonde.rangees(fenetre, false);
            // Undrawn, the window shows what lay under it, or one colour when it has a background of its own.
            const bool uni = !rangees.empty()
                && std::all_of(rangees.begin(), rangees.end(), [&](unsigned long p) { return p == rangees.front(); });
            if (!rangees.empty() && rangees != fond && !uni) {
                tPixel = Horloge::now();
                resultat.pixel = ms(tPixel - debut);
                resultat.cpu = cpuMs(pid);
                premiere = lire(d, fenetre, 0, 0, 1366, 820);
                break;
            }
        }
        int statut = 0;
        if (waitpid(pid, &statut, WNOHANG) == pid) {
            resultat.erreur = "the launcher ended before drawing its window";
            std::filesystem::remove_all(maison);
            return resultat;
        }
        pollfd attente{ ConnectionNumber(d), POLLIN, 0 };
        poll(&attente, 1, 1);
    }
    if (resultat.pixel < 0) {
        resultat.erreur = fenetre ? "the window was never drawn" : "no window titled Zendaro was mapped";
    } else {
        while (Horloge::now() < tPixel + attenteFinale) {
            pollfd attente{ -1, 0, 0 };
            poll(&attente, 0, 10);
        }
        const auto finale = lire(d, fenetre, 0, 0, 1366, 820);
        if (finale.size() == premiere.size()) {
            resultat.pixelsDifferents = 0;
            for (size_t i = 0; i < finale.size(); ++i)
                resultat.pixelsDifferents += finale[i] != premiere[i];
            resultat.finale = resultat.pixelsDifferents <= pixelsToleres;
        }
    }

    // Closed as a window manager closes it.
    if (fenetre) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = fenetre;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, fenetre, False, NoEventMask, &e);
        XFlush(d);
    }
    const auto fin = Horloge::now() + std::chrono::seconds(10);
    int statut = 0;
    while (waitpid(pid, &statut, WNOHANG) == 0) {
        if (Horloge::now() > fin) {
            kill(pid, SIGKILL);
            waitpid(pid, &statut, 0);
            break;
        }
        pollfd attente{ -1, 0, 0 };
        poll(&attente, 0, 10);
    }
    XSelectInput(d, racine, NoEventMask);
    std::filesystem::remove_all(maison);
    return resultat;
}

double rang(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void premiereFenetre(benchmark::State &etat)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        etat.SkipWithError("no X server (DISPLAY)");
        return;
    }
    XSetErrorHandler(ignorerErreur);
    std::vector<double> mappees, pixels, cpus;
    long finales = 0;
    long pireEcart = 0;
    for (auto _ : etat) {
        const Depart depart = demarrer(d);
        if (!depart.erreur.empty()) {
            etat.SkipWithError(depart.erreur.c_str());
            break;
        }
        etat.SetIterationTime(depart.pixel / 1000.0);
        mappees.push_back(depart.mappee);
        pixels.push_back(depart.pixel);
        cpus.push_back(depart.cpu);
        finales += depart.finale;
        pireEcart = std::max(pireEcart, depart.pixelsDifferents);
    }
    XCloseDisplay(d);
    etat.counters["mappee_p50_ms"] = rang(mappees, 0.5);
    etat.counters["mappee_max_ms"] = rang(mappees, 1.0);
    etat.counters["pixel_p50_ms"] = rang(pixels, 0.5);
    etat.counters["pixel_max_ms"] = rang(pixels, 1.0);
    // The launcher's CPU time up to its first drawn pixel: what a loaded machine adds to the wall time is waiting.
    etat.counters["cpu_p50_ms"] = rang(cpus, 0.5);
    // Starts whose first drawn frame stayed (a blinking cursor aside), and the most pixels that changed after it.
    etat.counters["finales"] = double(finales);
    etat.counters["pixels_changes_max"] = double(pireEcart);
}
}

BENCHMARK(premiereFenetre)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <launcher> [benchmark options]\n", argv[0]);
        return 2;
    }
    g_lanceur = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
