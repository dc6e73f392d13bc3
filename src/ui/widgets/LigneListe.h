#pragma once

#include <QWidget>

#include "ui/widgets/ContenuLigne.h"

// One list row as a widget, for short fixed lists (menus, settings). Long lists use a QListView with
// DelegueLigneListe, which paints the same row. Clicking it, or Return or Space while it has the focus, emits
// `touchee()`.
class LigneListe final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LigneListe)

public:
    explicit LigneListe(ContenuLigne contenu = {}, QWidget *parent = nullptr);
    ~LigneListe() override;

    [[nodiscard]] const ContenuLigne &contenu() const;
    void definirContenu(const ContenuLigne &contenu);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int largeur) const override;

Q_SIGNALS:
    void touchee();

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void enterEvent(QEnterEvent *evenement) override;
    void leaveEvent(QEvent *evenement) override;
    void focusInEvent(QFocusEvent *evenement) override;
    void focusOutEvent(QFocusEvent *evenement) override;

private:
    ContenuLigne m_contenu;
    bool m_enfonce = false;
};
