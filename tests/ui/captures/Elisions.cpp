#include "Elisions.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <mutex>
#include <stdexcept>

#include <dlfcn.h>

// The two definitions below take the place of Qt's for the whole process: the product's static library binds to
// them when this program is linked, and Qt's own libraries through the program's exported symbols. Each forwards to
// Qt's definition, found after this program in the lookup order, and notes what it cut.

namespace
{

std::mutex verrou;
QList<Elision> liste;

void noter(const QString &original, const QString &coupe)
{
    if (coupe == original)
        return;
    const std::lock_guard garde(verrou);
    liste.append(Elision{ original, coupe });
}

template <class F> F suivante(const char *symbole)
{
    void *adresse = dlsym(RTLD_NEXT, symbole);
    if (!adresse)
        throw std::runtime_error(std::string("Qt's ") + symbole + " was not found");
    return reinterpret_cast<F>(adresse);
}

}

void elisions::effacer()
{
    const std::lock_guard garde(verrou);
    liste.clear();
}

QList<Elision> elisions::relevees()
{
    const std::lock_guard garde(verrou);
    return liste;
}

// A member function taking `this` first and returning a class in memory has the calling convention of a free
// function with the same parameters (Itanium C++ ABI): Qt's definitions are called through such pointers.
QString QFontMetrics::elidedText(const QString &text, Qt::TextElideMode mode, int width, int flags) const
{
    using Qt6 = QString (*)(const QFontMetrics *, const QString &, Qt::TextElideMode, int, int);
    static const auto qt = suivante<Qt6>("_ZNK12QFontMetrics10elidedTextERK7QStringN2Qt13TextElideModeEii");
    QString coupe = qt(this, text, mode, width, flags);
    noter(text, coupe);
    return coupe;
}

QString QFontMetricsF::elidedText(const QString &text, Qt::TextElideMode mode, qreal width, int flags) const
{
    using Qt6 = QString (*)(const QFontMetricsF *, const QString &, Qt::TextElideMode, qreal, int);
    static const auto qt = suivante<Qt6>("_ZNK13QFontMetricsF10elidedTextERK7QStringN2Qt13TextElideModeEdi");
    QString coupe = qt(this, text, mode, width, flags);
    noter(text, coupe);
    return coupe;
}
