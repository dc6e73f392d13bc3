#pragma once

#include <QObject>

// Rules every widget of the application follows, kept by one event filter on the QApplication so that no screen can
// forget them:
// - a label whose text format was left to Qt's guess (Qt::AutoText) shows its text as plain text: a name a user typed
//   or the server sent is never read as HTML. A label meant to draw markup says so with setTextFormat(Qt::RichText)
//   and escapes what it inserts;
// - a drop-down or a spin box takes the mouse wheel only while it has the focus; otherwise the wheel scrolls the page
//   under it, and passing over a field never changes its value. A wheel no longer gives such a field the focus.
// The rules apply to each widget when it is first polished (shown). UI thread.
class ReglesWidgets final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReglesWidgets)

public:
    // Installs the rules on the running QApplication, once; later calls do nothing. Called right after the
    // QApplication is made, before any widget is shown (the program's start and the test programs' main).
    static void installer();

    ~ReglesWidgets() override;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    explicit ReglesWidgets(QObject *parent);
};
