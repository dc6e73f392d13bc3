#pragma once

#include <QWidget>

class QLabel;
class Bouton;

// What a list shows when it has nothing: a large muted Material icon, a title, an explanation and optionally an
// action button (hidden while it has no label).
class EtatVide final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EtatVide)

public:
    explicit EtatVide(const QString &icone, QWidget *parent = nullptr);
    ~EtatVide() override;

    void definir(const QString &titre, const QString &message, const QString &libelleAction = {});
    void definirIcone(const QString &icone);
    [[nodiscard]] QLabel *titre() const;
    [[nodiscard]] QLabel *message() const;
    [[nodiscard]] Bouton *action() const;

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void restyler();

    QString m_nomIcone;
    QLabel *const m_icone;
    QLabel *const m_titre;
    QLabel *const m_message;
    Bouton *const m_action;
};
