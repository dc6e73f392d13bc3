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
    // The company colours changed: the gradient and the children's text colour follow.
    void definirCouleurs(const QStringList &couleurs);

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    void colorerTexte();

    QStringList m_couleurs;
};
