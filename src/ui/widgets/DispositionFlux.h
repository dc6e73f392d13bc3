#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps to a new row when the width runs out (chips that must not widen the
// page on a narrow window). Its height follows the width it was last given: a scroll area's content does not ask
// for a height for its width, so the minimum height itself carries the rows.
class DispositionFlux final : public QLayout
{
public:
    explicit DispositionFlux(QWidget *parent = nullptr, int espacement = 8);
    ~DispositionFlux() override;
    DispositionFlux(const DispositionFlux &) = delete;
    DispositionFlux &operator=(const DispositionFlux &) = delete;

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int largeur) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int placer(const QRect &rect, bool appliquer) const;

    QList<QLayoutItem *> m_elements;
    int m_espacement;
    int m_largeur = 0;
};
