#pragma once

#include <QFrame>
#include <QStringList>

// A full-width card filled with the company gradient; text inside takes the readable colour of that gradient.
class CarteDegrade final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarteDegrade)

public:
    CarteDegrade(QStringList couleurs, QWidget *contenu, QWidget *parent = nullptr);
    ~CarteDegrade() override;

    [[nodiscard]] QColor couleurTexte() const;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    const QStringList m_couleurs;
};
