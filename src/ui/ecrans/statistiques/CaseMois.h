#pragma once

#include <QColor>
#include <QPushButton>

class QVariantAnimation;

// One month of the period grid: its short name on a rounded cell. A change of colours fades over 200 ms from
// what the cell shows to the new colours, so a new choice reads as a move rather than a jump. UI thread.
class CaseMois final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseMois)

public:
    static constexpr int dureeFondu = 200; // ms
    static constexpr int rayon = 9;

    explicit CaseMois(QWidget *parent = nullptr);
    ~CaseMois() override;

    // The first colours show at once; later ones fade in.
    void definir(const QColor &fond, const QColor &texte, bool gras);
    // What the cell shows now (between two colours during a fade).
    [[nodiscard]] QColor fondAffiche() const;
    [[nodiscard]] QColor texteAffiche() const;
    [[nodiscard]] bool gras() const;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    [[nodiscard]] qreal avancee() const;

    QVariantAnimation *const m_fondu;
    QColor m_departFond, m_departTexte;
    QColor m_fond, m_texte;
    bool m_gras = false;
};
