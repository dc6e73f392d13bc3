#include "plateforme/gui/FinApplication.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#if defined(Q_OS_WIN)
#include <QMessageBox>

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

void terminerApresEchec(QWidget *parent, const QString &message)
{
#if defined(Q_OS_WIN)
    // A window of its own, not one over the view's: the view lies in the host's window, still hidden. Shown without
    // a loop of its own; closing it, by its button or its frame, ends the application. It goes with the view.
    auto *fenetre = new QMessageBox(QMessageBox::Critical, QStringLiteral("Zendaro"), message, QMessageBox::Ok);
    fenetre->setObjectName(QStringLiteral("echecDemarrage"));
    QObject::connect(fenetre, &QDialog::finished, fenetre, [] { terminerApplication(1); });
    if (parent)
        QObject::connect(parent, &QObject::destroyed, fenetre, [fenetre] { delete fenetre; });
    QTimer::singleShot(0, fenetre, [fenetre] { fenetre->show(); });
#else
    Q_UNUSED(parent)
    Q_UNUSED(message)
    QTimer::singleShot(0, qApp, [] { terminerApplication(1); });
#endif
}
