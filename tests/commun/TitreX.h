#pragma once

#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A window's title as the X server holds it: the UTF-8 name a window manager shows, else the legacy one.
inline std::string titreFenetreX(Display *d, Window w)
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
