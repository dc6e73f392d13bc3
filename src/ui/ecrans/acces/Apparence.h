#pragma once

#include <QColor>
#include <QWidget>

// Whether the application currently shows its dark theme: the root view's palette decides.
inline bool themeSombre(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

// The property through which a welcome page hands its readable company colour to the views it holds.
inline constexpr char proprietePrimaire[] = "zendaro_primairePresentation";

// The company colour made readable on the page that holds the widget; the palette's highlight outside one.
inline QColor primairePage(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant valeur = w->property(proprietePrimaire);
        if (valeur.isValid())
            return valeur.value<QColor>();
    }
    return widget->palette().color(QPalette::Highlight);
}
