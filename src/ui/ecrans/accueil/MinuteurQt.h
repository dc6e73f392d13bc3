/*
 * Declares the QTimer-backed Minuteur, keeping QTimer itself behind a forward declaration.
 */
#pragma once

#include "ui/ecrans/accueil/Minuteur.h"

class QTimer;

// The application's timer: a QTimer.
class MinuteurQt final : public Minuteur
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinuteurQt)

public:
    explicit MinuteurQt(QObject *parent = nullptr);
    ~MinuteurQt() override;

    void demarrer(std::chrono::milliseconds intervalle, bool periodique) override;
    void arreter() override;
    [[nodiscard]] bool actif() const override;

private:
    // Child of this object, which deletes it; the pointer is never changed.
    QTimer *const m_minuterie;
};
