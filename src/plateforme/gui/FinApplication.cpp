#include "plateforme/gui/FinApplication.h"

#include <QCoreApplication>
#include <QThread>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

void terminerApplication(int code)
{
#if defined(Q_OS_WIN)
    if (QThread::currentThread()->loopLevel() == 0) {
        PostQuitMessage(code);
        return;
    }
#endif
    QCoreApplication::exit(code);
}
