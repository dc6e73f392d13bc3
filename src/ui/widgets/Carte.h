#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// A card: the theme's surface with rounded corners and a light border, holding its content in a column. A card made
// touchable reacts to a click, Return and Space with `touchee()`, and takes the focus by Tab.
class Carte : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Carte)

public:
    explicit Carte(QWidget *parent = nullptr);
    ~Carte() override;

    [[nodiscard]] QVBoxLayout *colonne() const;
    void definirTouchable(bool touchable);
    [[nodiscard]] bool touchable() const;
    // Content flush with the card's edges (a group of list rows), or padded.
    void definirMarges(bool marges);
    void ajouter(QWidget *enfant);
    // A faint divider across the card, starting `retrait` pixels from its left edge (after the rows' icons); hidden
    // with the row under it when that row is.
    QWidget *ajouterTrait(int retrait);
    // A header above the content: an icon square in the accent colour (the primary colour when invalid), a bold
    // title and a divider.
    void definirEntete(const QString &icone, const QString &titre);
    void definirTitre(const QString &titre);
    void definirAccent(const QColor &accent);
    [[nodiscard]] QLabel *titre() const;

Q_SIGNALS:
    void touchee();

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void enterEvent(QEnterEvent *evenement) override;
    void leaveEvent(QEvent *evenement) override;

    void changeEvent(QEvent *evenement) override;

private:
    void peindreEntete();
    void peindreTraits();

    QVBoxLayout *const m_colonne;
    bool m_touchable = false;
    QLabel *m_carre = nullptr;
    QLabel *m_titre = nullptr;
    QWidget *m_trait = nullptr;
    QList<QWidget *> m_traits;
    QString m_icone;
    QColor m_accent;
};
