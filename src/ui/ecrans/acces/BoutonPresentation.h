#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <functional>

#include "ui/ecrans/acces/IconesAcces.h"

class QTimer;

// The large gradient action button of the welcome pages. Without an action it is disabled and drawn at 65 %
// opacity; while loading a spinner replaces the icon and the label (the screens withhold the action meanwhile).
class BoutonPresentation final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonPresentation)

public:
    BoutonPresentation(QStringList couleurs, IconesAcces::Nom icone, bool iconeDevant, QWidget *parent = nullptr);
    ~BoutonPresentation() override;

    void definirCouleurs(QStringList couleurs);
    void definirAction(std::function<void()> action);
    void definirChargement(bool chargement);

    [[nodiscard]] const QStringList &couleurs() const;
    [[nodiscard]] bool chargement() const;
    [[nodiscard]] qreal opacite() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QStringList m_couleurs;
    const IconesAcces::Nom m_icone;
    const bool m_iconeDevant;
    std::function<void()> m_action;
    bool m_chargement = false;
    QTimer *const m_rotation;
    int m_angle = 0;
};
