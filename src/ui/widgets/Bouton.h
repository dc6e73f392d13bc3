#pragma once

#include "ui/widgets/BoutonOccupable.h"

// The kit's button, in the theme's colours: filled (primary colour), outlined or text only, with an optional
// Material icon before the label. Busy, it shows a spinner instead of its icon and label and ignores presses, so a
// second tap while an action runs does nothing. Return and Space press it when it has the focus.
class Bouton final : public BoutonOccupable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Bouton)

public:
    enum class Style { Plein, Contour, Texte };

    explicit Bouton(Style style, const QString &libelle = {}, QWidget *parent = nullptr);
    ~Bouton() override;

    void definirIcone(const QString &icone);
    // A destructive action: the danger colour instead of the primary one.
    void definirDanger(bool danger);

    [[nodiscard]] Style style() const;
    [[nodiscard]] QString icone() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    const Style m_style;
    QString m_icone;
    bool m_danger = false;
};
