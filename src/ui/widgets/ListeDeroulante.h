#pragma once

#include <QComboBox>

// A drop-down that asks for the width of its longest entry, shrinks down to its minimum contents length, and then
// shows its entry cut with an ellipsis: Qt's own clips the text mid-letter under its arrow. UI thread.
class ListeDeroulante final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeDeroulante)

public:
    explicit ListeDeroulante(QWidget *parent = nullptr);
    ~ListeDeroulante() override;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;
};
