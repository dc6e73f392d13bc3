#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Elisions.h"
#include "Releve.h"

class QWidget;

// What the checks of a drawn window can find.
enum class Faute {
    deborde, // a widget reaches past its window's right (or left) edge, or past its parent's
    defileDeCote, // a page or list scrolls sideways
    sansTitre, // an open dialog or sheet shows no title
    elide, // a text is drawn cut with an ellipsis
    rogne, // a text is drawn past its widget's edge, so it is cut without an ellipsis
    muet, // the window shows no text at all (what the page is about lies below the fold)
    sansCadre, // a field's frame does not stand out from what surrounds it, or lies under another widget
    defileEtroit, // a form scrolls inside an area much smaller than its window
};

[[nodiscard]] const char *nomFaute(Faute genre);

// One finding, named so that a reader finds the widget: the object names of its ancestors and its class.
struct Constat {
    Faute genre;
    QString cible;
    QString detail;
    // The widget's and its ancestors' object and class names, for the lists of exceptions.
    QStringList noms;

    [[nodiscard]] QString texte() const;
};

// Places that scroll sideways on purpose, texts that a screen elides on purpose: matched by an object or class name
// of the widget or one of its ancestors.
struct Permis {
    Faute genre;
    const char *nom;
    const char *pourquoi;
    const char *sauf = nullptr; // a name under `nom` that the permission leaves out
};

// Every check on a shown window whose layout has settled. `textes` are what it draws, `elisions` what was cut while
// it was drawn; the window is also grabbed to see the frames of its fields. Findings that a `permis` entry covers are
// left out.
[[nodiscard]] QList<Constat> constater(
    QWidget *fenetre, const QList<TexteDessine> &textes, const QList<Elision> &elisions, const QList<Permis> &permis);
