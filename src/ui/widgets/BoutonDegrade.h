#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <functional>

// A full-width gradient button; without an action it is disabled and drawn at half opacity.
class BoutonDegrade final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonDegrade)

public:
    BoutonDegrade(
        QStringList couleurs, const QString &libelle, std::function<void()> action, QWidget *parent = nullptr);
    ~BoutonDegrade() override;

    void definirAction(std::function<void()> action);
    [[nodiscard]] qreal opacite() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    const QStringList m_couleurs;
    std::function<void()> m_action;
};
