#pragma once

#include <QEvent>
#include <QWidget>

#include "l10n/L.h"

// The kit's one relabel hook: a widget whose texts come from `L` derives from Traduisible<its Qt class> and sets
// them in `retranslate`, which runs on every language change (PorteeL sends one through the whole tree) and whenever
// the widget calls `rafraichir` because what it shows has changed; never before the widget is under a localisation
// scope. Nothing else of changeEvent is taken: a widget that also follows its palette or its parent overrides
// changeEvent for those and hands every event on to this class. UI thread.
template <class Base = QWidget> class Traduisible : public Base
{
public:
    using Base::Base;

protected:
    virtual void retranslate(const L &l) = 0;

    // Sets the texts again in the current language; nothing while the widget is under no scope.
    void rafraichir()
    {
        if (const L *l = L::chercher(this))
            retranslate(*l);
    }

    void changeEvent(QEvent *evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange)
            rafraichir();
        Base::changeEvent(evenement);
    }
};
