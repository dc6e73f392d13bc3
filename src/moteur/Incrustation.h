#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QWindow;

// Windows: the native child window that the host program puts in its own window. It belongs to the engine and holds
// the view's Qt window as a child of it, so that Qt knows the view is embedded (child window styles, coordinates
// relative to the host's window) while the host moves it, sizes it and gives it the focus as any child window.
// Until the host takes it, it waits inside a hidden window of its own.
class Incrustation
{
public:
    explicit Incrustation(QWidget *vue);
    ~Incrustation();
    Q_DISABLE_COPY_MOVE(Incrustation)

    [[nodiscard]] std::uintptr_t fenetre() const;

private:
    QPointer<QWidget> m_vue;
    std::uintptr_t m_attente = 0; // the hidden window the child waits in
    std::uintptr_t m_conteneur = 0;
    QWindow *m_conteneurQt = nullptr; // the child as Qt's foreign window, parent of the view's window
};
