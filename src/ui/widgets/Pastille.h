#pragma once

#include <QWidget>

// A status pill: a short text on a faint band of a state colour (validated, cancelled, waiting...).
class Pastille final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Pastille)

public:
    enum class Ton { Neutre, Info, Succes, Attention, Avertissement, Danger };

    explicit Pastille(const QString &texte = {}, Ton ton = Ton::Neutre, QWidget *parent = nullptr);
    ~Pastille() override;

    void definir(const QString &texte, Ton ton);
    [[nodiscard]] const QString &texte() const;
    [[nodiscard]] Ton ton() const;
    // The text and background colours of a tone under the current theme.
    [[nodiscard]] static std::pair<QColor, QColor> couleurs(Ton ton);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QString m_texte;
    Ton m_ton;
};

// A badge: a short bold text (a count, "À jour") in a colour, on a faint pill of the same colour.
class Badge final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Badge)

public:
    explicit Badge(const QString &texte = {}, const QColor &couleur = {}, QWidget *parent = nullptr);
    ~Badge() override;

    // An invalid colour stands for the theme's attention colour.
    void definir(const QString &texte, const QColor &couleur);
    [[nodiscard]] const QString &texte() const;
    [[nodiscard]] QColor couleur() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QString m_texte;
    QColor m_couleur;
};
