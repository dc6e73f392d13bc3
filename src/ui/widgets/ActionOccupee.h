#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

// One user action's hold on its screen's busy flag: a second tap while an action runs does nothing, and the flag is
// always cleared. Made as a named local of the action's coroutine, so that it lives in the coroutine's frame:
//
//     ActionOccupee action(this, m_occupe, [this] { rafraichir(); });
//     if (action.refusee())
//         co_return; // another action runs
//
// The flag is set from then on and cleared when the guard goes (at any co_return, or an exception leaving the
// coroutine), or earlier by liberer(). `montrer`, when given, redraws the screen after each change of the flag. After
// the screen is gone neither the flag nor `montrer` is touched: the guard follows the screen with a QPointer. UI
// thread.
class ActionOccupee final
{
public:
    ActionOccupee(QObject *ecran, bool &drapeau, std::function<void()> montrer = {});
    ~ActionOccupee();
    ActionOccupee(const ActionOccupee &) = delete;
    ActionOccupee &operator=(const ActionOccupee &) = delete;
    ActionOccupee(ActionOccupee &&) = delete;
    ActionOccupee &operator=(ActionOccupee &&) = delete;

    // True when another action held the flag: this one must do nothing (and the guard leaves the flag alone).
    [[nodiscard]] bool refusee() const;
    // Clears the flag (and redraws) now; nothing when it is not held or the screen is gone.
    void liberer();

private:
    QPointer<QObject> m_ecran;
    bool *m_drapeau;
    std::function<void()> m_montrer;
    bool m_refusee;
    bool m_tenue;
};
