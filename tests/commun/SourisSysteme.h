#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

// A mouse whose clicks reach the window as the system sends them, at times the test chooses: Qt tells a double click
// from two clicks by those times and the place, as it does for a user. Each click is delivered before it returns.
class SourisSysteme
{
public:
    // Apart from any click made before (another test of the same program), which would make a first click double.
    SourisSysteme()
    {
        QTest::lastMouseTimestamp += apresLIntervalle();
    }
    // A click at the centre of `cible`, `apres` ms after the previous one: within the double-click interval (1 ms by
    // default) it is the second click of a double click.
    void cliquer(QWidget *cible, int apres = 1)
    {
        if (!cible)
            throw std::runtime_error("SourisSysteme: click on no widget");
        cliquer(cible, cible->rect().center(), apres);
    }
    // The same at `point` of `cible`.
    void cliquer(QWidget *cible, QPoint point, int apres = 1)
    {
        if (!cible || !cible->isVisible())
            throw std::runtime_error("SourisSysteme: click on no visible widget");
        m_racine = cible->window();
        m_fenetre = m_racine->windowHandle();
        if (!m_fenetre)
            throw std::runtime_error("SourisSysteme: the widget's window is not shown");
        m_ici = m_fenetre->mapFromGlobal(cible->mapToGlobal(point));
        recliquer(apres);
    }
    // A click where the previous one was, whatever lies there now.
    void recliquer(int apres = 1)
    {
        if (!m_fenetre)
            throw std::runtime_error("SourisSysteme: no window clicked yet");
        // QTest's clock, so that QTest's own clicks before and after stay apart from these.
        QTest::lastMouseTimestamp += apres;
        const QPointF global = m_fenetre->mapToGlobal(QPointF(m_ici));
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            const Qt::MouseButtons tenus = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            qt_handleMouseEvent(
                m_fenetre, m_ici, global, tenus, Qt::LeftButton, type, Qt::NoModifier, QTest::lastMouseTimestamp);
        }
    }
    // The widget under the pointer, where the next click lands.
    [[nodiscard]] QWidget *sousLePointeur() const
    {
        if (!m_racine)
            return nullptr;
        QWidget *enfant = m_racine->childAt(m_ici);
        return enfant ? enfant : m_racine.data();
    }
    // Whether the next click lands on `cible` or a child of it.
    [[nodiscard]] bool pointe(const QWidget *cible) const
    {
        QWidget *dessous = sousLePointeur();
        return cible && dessous && (dessous == cible || cible->isAncestorOf(dessous));
    }
    // A delay past which a second click is a click of its own.
    static int apresLIntervalle()
    {
        return QApplication::styleHints()->mouseDoubleClickInterval() + 1;
    }

private:
    QPointer<QWidget> m_racine;
    QPointer<QWindow> m_fenetre;
    QPoint m_ici;
};
