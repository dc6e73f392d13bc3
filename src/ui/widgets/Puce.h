#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class QButtonGroup;
class QLayout;

// A filter chip: a checkable rounded label, outlined when off and tinted in the primary colour when on. Space or
// Return toggles it when it has the focus.
class Puce final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Puce)

public:
    explicit Puce(const QString &libelle = {}, QWidget *parent = nullptr);
    ~Puce() override;

    // A chosen chip's band: this colour at 25 % opacity (a chart series the chip stands for); invalid, the
    // default: the theme's primary tint.
    void definirTeinte(const QColor &couleur);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    QColor m_teinte;
};

// A row of filter chips of which exactly one is chosen (the first at the start); the arrow keys move the choice.
class RangeePuces final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RangeePuces)

public:
    // One line (in a scroll area when it may be wider than the page), or lines that wrap to the width given.
    enum class Retour { Non, Oui };

    explicit RangeePuces(QWidget *parent = nullptr, Retour retour = Retour::Non);
    ~RangeePuces() override;

    // Replaces the chips by these labels; each chip's object name is its key. The choice goes back to the first.
    void definirPuces(const QList<std::pair<QString, QString>> &clesEtLibelles);
    // Relabels the chips in place (a language change) without touching the choice.
    void reetiqueter(const QStringList &libelles);
    void choisir(int index);
    [[nodiscard]] int choix() const;
    [[nodiscard]] QString cleChoisie() const;
    [[nodiscard]] Puce *puce(int index) const;
    [[nodiscard]] int nombre() const;

Q_SIGNALS:
    void choixChange(int index);

protected:
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    QLayout *const m_disposition;
    QButtonGroup *const m_groupe;
    QList<Puce *> m_puces;
};
