#pragma once

// Ends the application's event loop with an exit code. Under Qt's own loop (the Linux launcher) that is
// QCoreApplication::exit; on Windows the host program runs the thread's message loop itself and Qt's exit would not
// reach it, so the host's loop gets the quit message. UI thread.
void terminerApplication(int code);
