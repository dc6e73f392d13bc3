#pragma once

#include <QAbstractButton>

class Rotation;

// What the kit's buttons share: Return presses a focused button as Space does, and while busy the button turns a
// spinner and ignores presses and keys, so that a second tap while its action runs does nothing.
class BoutonOccupable : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonOccupable)

public:
    explicit BoutonOccupable(QWidget *parent = nullptr);
    ~BoutonOccupable() override;

    void definirOccupe(bool occupe);
    [[nodiscard]] bool occupe() const;

protected:
    // The spinner's angle, in degrees, for the subclass's paint.
    [[nodiscard]] int angleRoue() const;
    void keyPressEvent(QKeyEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;

private:
    Rotation *const m_rotation;
};
