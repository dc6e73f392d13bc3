#pragma once

#include <QWidget>

class QLabel;
class Bouton;

// A section title: the text in upper case, small and bold, in the muted text colour; optionally a text button at
// its end ("Voir tout").
class EnTeteSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnTeteSection)

public:
    explicit EnTeteSection(const QString &texte = {}, QWidget *parent = nullptr);
    ~EnTeteSection() override;

    void definirTexte(const QString &texte);
    [[nodiscard]] QString texte() const;
    // The action button, made on first call (hidden until it has a label).
    [[nodiscard]] Bouton *action();

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void restyler();

    QLabel *const m_libelle;
    Bouton *m_action = nullptr;
    QString m_texte;
};
