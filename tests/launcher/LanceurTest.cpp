// Starts the launcher under the X server given by DISPLAY, finds its window, checks it and closes it.
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TitreX.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Filled by main before the tests run. An empty g_capture means that no screenshot is taken.
std::string g_lanceur;
std::string g_capture;
int g_codeAttendu = 0;

// The visible top-level window titled "Zendaro", searched depth-first.
Window chercher(Display *d, Window w)
{
    // IsViewable requires the window and its ancestors to be mapped, so a window that exists but
    // is not shown yet is passed over. The width test leaves out tiny windows carrying the same
    // title.
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && titreFenetreX(d, w) == "Zendaro"
        && a.width > 100)
        return w;
    Window racine, parent, *enfants = nullptr;
    unsigned int n = 0;
    Window trouvee = 0;
    // The list of children belongs to the caller and is released with XFree once the recursion is
    // over. The loop condition stops at the first match, and 0 means that nothing was found in
    // this subtree.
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
    // The child only replaces itself with the launcher. If execl returns, it failed, and _exit
    // leaves without running the exit handlers copied from the test process; the parent then sees
    // an early end.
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
        // With WNOHANG, waitpid gives 0 while the child still runs. Any other result fails at once
        // instead of waiting out the 40 seconds.
        ASSERT_EQ(waitpid(pid, &statut, WNOHANG), 0) << "the launcher ended early";
    }
    ASSERT_NE(fenetre, Window(0)) << "no window titled Zendaro";

    // Look at the window until its first screen is drawn, at its size.
    struct Releve {
        // The zeros stand for a reading that could not be made: a width of 0 fails the drawn test,
        // so the loop below tries again.
        XWindowAttributes a{};
        unsigned long fond = 0;
        std::size_t couleurs = 0;
        long differents = 0;
    };
    const auto relever = [&] {
        Releve r;
        // A window not yet viewable has no image to read (and asking would end the process on an X error).
        if (!XGetWindowAttributes(d, fenetre, &r.a) || r.a.map_state != IsViewable)
            return r;
        XImage *image = XGetImage(d, fenetre, 0, 0, unsigned(r.a.width), unsigned(r.a.height), AllPlanes, ZPixmap);
        if (!image)
            return r;
        std::set<unsigned long> couleurs;
        r.fond = XGetPixel(image, 0, 0);
        // One pixel in two is read in each direction, 683 by 410 samples for a window of 1366 by
        // 820, which is enough to notice text at a lower cost.
        for (int j = 0; j < r.a.height; j += 2) {
            for (int i = 0; i < r.a.width; i += 2) {
                const unsigned long p = XGetPixel(image, i, j);
                couleurs.insert(p);
                if (p != r.fond)
                    ++r.differents;
            }
        }
        XDestroyImage(image);
        r.couleurs = couleurs.size();
        return r;
    };
    // Drawn: a background that is not black, and text on it.
    const auto dessinee = [](const Releve &r) {
        // The mask keeps the 24 colour bits, so a set alpha or padding byte cannot make a black
        // background look coloured.
        return r.a.width == 1366 && r.a.height == 820 && (r.fond & 0xFFFFFF) != 0 && r.couleurs > 2
            && r.differents > 20;
    };
    Releve r = relever();
    const auto finDessin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This loop also ends on the time limit, without a failure of its own; the checks after it
    // then tell which property is wrong.
    while (!dessinee(r) && std::chrono::steady_clock::now() < finDessin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        r = relever();
    }
    // 96 DPI under Xvfb: no scaling.
    EXPECT_EQ(r.a.width, 1366);
    EXPECT_EQ(r.a.height, 820);
    EXPECT_NE(r.fond & 0xFFFFFF, 0UL);
    EXPECT_GT(r.couleurs, 2U);
    EXPECT_GT(r.differents, 20);
    int x = 0, y = 0;
    Window enfant;
    // Coordinates are asked relative to the root window, because those in the attributes are
    // relative to the parent, which a window manager may have changed.
    XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &x, &y, &enfant);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);

    // The screenshot comes before the close request, while the window is still on the screen.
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
    // The protocol's name goes in message_type and the request itself in the first long, followed
    // by a timestamp. This asks the program to close its window; it does not destroy it.
    e.xclient.data.l[0] = long(supprimer);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, fenetre, False, NoEventMask, &e);
    // XSendEvent only queues the request. The wait below makes no X call, so without this flush
    // the message could stay in the buffer.
    XFlush(d);

    int statut = -1;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t termine = 0;
    while (termine == 0 && std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        termine = waitpid(pid, &statut, WNOHANG);
    }
    // The launcher is killed and then waited for without WNOHANG, so that neither a running
    // process nor a zombie is left when FAIL leaves the test.
    if (termine == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &statut, 0);
        FAIL() << "the launcher did not end after its window closed";
    }
    // The exit code means something only after a normal exit; a launcher ended by a signal stops
    // here.
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), g_codeAttendu);
    XCloseDisplay(d);
}

}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own options from argv, so the first argument left is
    // the launcher's path.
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
