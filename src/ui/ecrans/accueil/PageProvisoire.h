#pragma once

#include <QWidget>
#include <functional>

class BarreTitre;
class L;
class QLabel;

// The stand-in of a screen that later work builds: its title, and its own title bar when the real screen brings
// one. Its object name is the real screen's class name.
class PageProvisoire final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageProvisoire)

public:
    PageProvisoire(
        QString nomEcran, std::function<QString(const L &)> titre, bool avecBarre, QWidget *parent = nullptr);
    ~PageProvisoire() override;

    [[nodiscard]] QString titre() const;

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate();

    std::function<QString(const L &)> m_texteTitre;
    BarreTitre *const m_barre;
    QLabel *const m_titre;
};
