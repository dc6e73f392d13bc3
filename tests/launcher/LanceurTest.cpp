// Starts the launcher under the X server given by DISPLAY, finds its window, checks it and closes it.
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string g_lanceur;
std::string g_capture;
int g_codeAttendu = 0;

std::string titre(Display *d, Window w)
{
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom nom = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, reste;
    unsigned char *donnees = nullptr;
    std::string resultat;
    if (XGetWindowProperty(d, w, nom, 0, 256, False, utf8, &type, &format, &n, &reste, &donnees) == Success
        && donnees) {
        resultat.assign(reinterpret_cast<char *>(donnees), n);
        XFree(donnees);
    }
    if (resultat.empty()) {
        char *ancien = nullptr;
        if (XFetchName(d, w, &ancien) && ancien) {
            resultat = ancien;
            XFree(ancien);
        }
    }
    return resultat;
}

// The visible top-level window titled "Zendaro", searched depth-first.
Window chercher(Display *d, Window w)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && titre(d, w) == "Zendaro" && a.width > 100)
        return w;
    Window racine, parent, *enfants = nullptr;
    unsigned int n = 0;
    Window trouvee = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &n)) {
        for (unsigned int i = 0; i < n && !trouvee; ++i)
            trouvee = chercher(d, enfants[i]);
        if (enfants)
            XFree(enfants);
    }
    return trouvee;
}

TEST(Lanceur, FenetreDessineeEtTitree)
{
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no X server";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(g_lanceur.c_str(), g_lanceur.c_str(), "--argument-ignore", static_cast<char *>(nullptr));
        _exit(127);
    }

    Window fenetre = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!fenetre && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        fenetre = chercher(d, DefaultRootWindow(d));
        int statut = 0;
        ASSERT_EQ(waitpid(pid, &statut, WNOHANG), 0) << "the launcher ended early";
    }
    ASSERT_NE(fenetre, Window(0)) << "no window titled Zendaro";

    // Let the first screen settle, then look at it.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, fenetre, &a));
    // 96 DPI under Xvfb: no scaling.
    EXPECT_EQ(a.width, 1366);
    EXPECT_EQ(a.height, 820);
    int x = 0, y = 0;
    Window enfant;
    XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &x, &y, &enfant);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);

    XImage *image = XGetImage(d, fenetre, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::set<unsigned long> couleurs;
    long differents = 0;
    const unsigned long fond = XGetPixel(image, 0, 0);
    for (int j = 0; j < a.height; j += 2) {
        for (int i = 0; i < a.width; i += 2) {
            const unsigned long p = XGetPixel(image, i, j);
            couleurs.insert(p);
            if (p != fond)
                ++differents;
        }
    }
    XDestroyImage(image);
    // Drawn: a background that is not black, and text on it.
    EXPECT_NE(fond & 0xFFFFFF, 0UL);
    EXPECT_GT(couleurs.size(), 2U);
    EXPECT_GT(differents, 20);

    if (!g_capture.empty()) {
        const std::string commande = "import -window root '" + g_capture + "' 2>/dev/null";
        EXPECT_EQ(std::system(commande.c_str()), 0);
    }

    // Close it the way a window manager does; the launcher then ends with the code expected.
    Atom protocoles = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom supprimer = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenetre;
    e.xclient.message_type = protocoles;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(supprimer);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, fenetre, False, NoEventMask, &e);
    XFlush(d);

    int statut = -1;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t termine = 0;
    while (termine == 0 && std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        termine = waitpid(pid, &statut, WNOHANG);
    }
    if (termine == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &statut, 0);
        FAIL() << "the launcher did not end after its window closed";
    }
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), g_codeAttendu);
    XCloseDisplay(d);
}

}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <launcher> [screenshot.png [exit code once closed]]\n", argv[0]);
        return 2;
    }
    g_lanceur = argv[1];
    if (argc > 2)
        g_capture = argv[2];
    if (argc > 3)
        g_codeAttendu = std::atoi(argv[3]);
    return RUN_ALL_TESTS();
}
