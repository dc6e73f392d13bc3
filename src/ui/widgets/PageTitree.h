#pragma once

#include <QWidget>
#include <functional>

class BarreTitre;
class L;

// A pushed page made of a title bar and a body that brings none of its own.
class PageTitree final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageTitree)

public:
    // The title is asked again whenever the language changes.
    PageTitree(std::function<QString(const L &)> titre, QWidget *corps, QWidget *parent = nullptr);
    ~PageTitree() override;

    [[nodiscard]] QWidget *corps() const;

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate();

    std::function<QString(const L &)> m_texteTitre;
    BarreTitre *const m_barre;
    QWidget *const m_corps;
};
