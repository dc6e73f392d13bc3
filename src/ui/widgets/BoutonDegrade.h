#pragma once

#include <QStringList>
#include <functional>

#include "ui/widgets/BoutonOccupable.h"

// A full-width gradient button; without an action it is disabled and drawn at half opacity. It may carry a Material
// icon before or after its label and show a spinner instead of both while busy (presses are then ignored). In panel
// form (the welcome pages) it paints the two panel colours that keep its text readable, and fades to 65 % when
// disabled.
class BoutonDegrade final : public BoutonOccupable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoutonDegrade)

public:
    BoutonDegrade(
        QStringList couleurs, const QString &libelle, std::function<void()> action, QWidget *parent = nullptr);
    ~BoutonDegrade() override;

    // The large action button of the welcome pages: panel colours, a Material icon before or after the label, no
    // action yet (disabled).
    static BoutonDegrade *panneau(QStringList couleurs, const QString &icone, bool iconeDevant, QWidget *parent);

    void definirAction(std::function<void()> action);
    void definirCouleurs(QStringList couleurs);
    void definirIcone(const QString &icone, bool devant = true);
    void definirPanneau(bool panneau);

    [[nodiscard]] const QStringList &couleurs() const;
    [[nodiscard]] qreal opacite() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QStringList m_couleurs;
    std::function<void()> m_action;
    QString m_icone;
    bool m_iconeDevant = true;
    bool m_panneau = false;
};
