#pragma once

class QString;
class QWidget;

// Ends the application's event loop with an exit code. Under Qt's own loop (the Linux launcher) that is
// QCoreApplication::exit; on Windows the host program runs the thread's message loop itself and Qt's exit would not
// reach it, so the host's loop gets the quit message. UI thread.
void terminerApplication(int code);

// Ends the application with exit code 1 after a start that failed, the message already logged. A Windows program has
// no terminal to show the log in: there the message is shown in a window that goes with `parent`, and the application
// ends once the user has closed it. Elsewhere it ends at once. Queued: also right before the event loop runs. UI
// thread.
void terminerApresEchec(QWidget *parent, const QString &message);
