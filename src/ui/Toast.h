#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// A transient message at the bottom of the main window; a new message replaces the current one.
class Toast final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Toast)

public:
    explicit Toast(QWidget *parent);
    ~Toast() override;

    void montrer(const QString &texte, int dureeMs = 4000);
    [[nodiscard]] QString texte() const;
    void placer();

private:
    QLabel *const m_libelle;
    QTimer *const m_minuterie;
};
