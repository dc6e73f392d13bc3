#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Rules every widget of the application follows, kept by one event filter on the QApplication so that no screen can
// forget them:
// - a label whose text format was left to Qt's guess (Qt::AutoText) shows its text as plain text: a name a user typed
//   or the server sent is never read as HTML. A label meant to draw markup says so with setTextFormat(Qt::RichText)
//   and escapes what it inserts;
// - a drop-down or a spin box takes the mouse wheel only while it has the focus; otherwise the wheel scrolls the page
//   under it, and passing over a field never changes its value. A wheel no longer gives such a field the focus;
// - the second click of a double click acts on nothing: not on the button just pressed, nor on one that changed in
//   place or appeared under the pointer since the first click (a row of a list, a tile). A field still selects the
//   word under a double click, and a control that counts presses (a spin box's arrows, a scroll bar, a button marked
//   with compterChaqueClic) counts the second click when it took the first as well.
// The first two apply to each widget when it is first polished (shown). UI thread.
class ReglesWidgets final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReglesWidgets)

public:
    // Installs the rules on the running QApplication, once; later calls do nothing. Called right after the
    // QApplication is made, before any widget is shown (the program's start and the test programs' main).
    static void installer();
    // Marks a button that steps a value (a quantity's minus and plus): a quick second click steps again.
    static void compterChaqueClic(QWidget *bouton);

    ~ReglesWidgets() override;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    explicit ReglesWidgets(QObject *parent);

    // Whether the second click of a double click reaching `cible` may act.
    [[nodiscard]] bool doubleClicPermis(const QWidget *cible) const;

    // The widget that took the last press, which a double click's second click lands on when nothing moved.
    QPointer<QWidget> m_appui;
    // The button whose release closes a double click that was swallowed; its release is swallowed too.
    Qt::MouseButton m_relacheAvaler = Qt::NoButton;
};
