#pragma once

#include <QObject>
#include <chrono>
#include <functional>

// A timer a screen starts and stops; the real one wraps QTimer, tests drive a fake one on a fake clock.
// UI thread; owned by its parent, so it never outlives the screen that made it.
class Minuteur : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Minuteur)

public:
    explicit Minuteur(QObject *parent = nullptr);
    ~Minuteur() override;

    // Starts, or starts again from now: every `intervalle` when periodic, once otherwise.
    virtual void demarrer(std::chrono::milliseconds intervalle, bool periodique) = 0;
    virtual void arreter() = 0;
    [[nodiscard]] virtual bool actif() const = 0;

Q_SIGNALS:
    void ecoule();
};

// Makes a timer owned by `parent`.
using FabriqueMinuteur = std::function<Minuteur *(QObject *parent)>;
