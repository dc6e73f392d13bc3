#pragma once

#include <QWidget>
#include <functional>

#include "ui/widgets/Traduisible.h"

class BarreTitre;
class L;

// A pushed page made of a title bar and a body that brings none of its own.
class PageTitree final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageTitree)

public:
    // The title is asked again whenever the language changes.
    PageTitree(std::function<QString(const L &)> titre, QWidget *corps, QWidget *parent = nullptr);
    ~PageTitree() override;

    [[nodiscard]] QWidget *corps() const;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;

    std::function<QString(const L &)> m_texteTitre;
    BarreTitre *const m_barre;
    QWidget *const m_corps;
};
