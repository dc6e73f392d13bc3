#pragma once

#include <QEvent>
#include <QWidget>

// The kit's one hook for a language change: a widget whose texts come from `L` derives from Traduisible<its Qt
// class> and sets them in `retranslate`, which runs on every language change (PorteeL sends one through the whole
// tree). Nothing else of changeEvent is taken: a widget that also follows its palette or its parent overrides
// changeEvent for those and hands every event on to this class. UI thread.
template <class Base = QWidget> class Traduisible : public Base
{
public:
    using Base::Base;

protected:
    virtual void retranslate() = 0;

    void changeEvent(QEvent *evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange)
            retranslate();
        Base::changeEvent(evenement);
    }
};
