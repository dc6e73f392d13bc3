#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

// One text as a window draws it: what the painter was given (an elided text arrives already cut), where it lands in
// the window, and the widget whose paint event drew it (a list's viewport for what a delegate draws).
struct TexteDessine {
    QString texte;
    QRectF zone;
    QPointer<QWidget> widget;
};

// Paints `fenetre` and its children, overlays included, onto a device that draws nothing and keeps every text item
// the painters were given. The same paint events as on screen run, in the same order.
QList<TexteDessine> releverTextes(QWidget *fenetre);
