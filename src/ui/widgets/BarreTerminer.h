#pragma once

#include <QWidget>

// The wrapper the root view puts around its navigator: shows its content unchanged and adds nothing.
class BarreTerminer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarreTerminer)

public:
    explicit BarreTerminer(QWidget *contenu, QWidget *parent = nullptr);
    ~BarreTerminer() override;

    [[nodiscard]] QWidget *contenu() const;

private:
    QWidget *const m_contenu;
};
