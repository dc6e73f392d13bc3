#pragma once

#include <QFuture>
#include <QPromise>
#include <QWidget>
#include <any>

class QFrame;

// A sheet or a dialog drawn over the main window: a dimmed backdrop and a panel holding the content.
// It completes its future when it closes, with the content's result or an empty value when dismissed.
class Superposition final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Superposition)

public:
    enum class Genre { Feuille, Dialogue };

    Superposition(Genre genre, QWidget *contenu, QWidget *parent);
    ~Superposition() override;

    [[nodiscard]] Genre genre() const;
    [[nodiscard]] QWidget *contenu() const;
    [[nodiscard]] QFuture<std::any> futur();

    // Completes the future once and hides; the owner deletes it later.
    void terminer(std::any resultat);

Q_SIGNALS:
    void termine();

protected:
    bool event(QEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void paintEvent(QPaintEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void placer();
    bool completer(std::any resultat);

    const Genre m_genre;
    QFrame *const m_panneau;
    QWidget *const m_contenu;
    QPromise<std::any> m_promesse;
    bool m_termine = false;
};
