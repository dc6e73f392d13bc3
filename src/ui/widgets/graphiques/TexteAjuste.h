#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// Amounts that must show whole in a narrow place (a figure card, the hole of a ring): the font shrinks until the
// text fits, never below `plancher` times its size; past that floor the text is elided. UI thread.

// `police`, shrunk (never enlarged) so that `texte` fits `largeur`, down to `plancher` times its size.
[[nodiscard]] QFont policeAjustee(const QFont &police, const QString &texte, qreal largeur, qreal plancher = 0.6);

// A one-line label that draws its text that way in its width; text() keeps the whole text. Its minimum width is
// small so that a long amount never widens the page.
class LibelleAjuste final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibelleAjuste)

public:
    explicit LibelleAjuste(QWidget *parent = nullptr);
    ~LibelleAjuste() override;

    // The font the text is drawn in at the current width.
    [[nodiscard]] QFont policeDessinee() const;
    // Whether the text, even at the floor, is cut with an ellipsis.
    [[nodiscard]] bool coupe() const;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;
};
