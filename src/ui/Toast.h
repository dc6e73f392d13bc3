#pragma once

#include <QWidget>

class Horloge;
class Minuteur;
class QLabel;

// A transient message at the bottom of the main window; a new message replaces the current one. It hides on a timer
// of the given clock, so tests move it by hand.
class Toast final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Toast)

public:
    Toast(const Horloge &horloge, QWidget *parent);
    ~Toast() override;

    void montrer(const QString &texte, int dureeMs = 4000);
    [[nodiscard]] QString texte() const;
    void placer();

private:
    QLabel *const m_libelle;
    Minuteur *const m_minuterie;
};
