#pragma once

#include <QDateTime>
#include <QObject>
#include <chrono>

// A timer started and stopped by its owner; it follows the clock that made it, so tests move it by hand.
// Thread of its parent; owned by its parent, so it never outlives the object that made it.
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

// The one clock of the application: local time, monotonic time and timers. The system's is `systeme()`; the
// registry hands the one in use to screens and services. maintenant() and monotone() from any thread; minuteur()
// from the thread of `parent`.
class Horloge
{
public:
    Horloge() = default;
    Horloge(const Horloge &) = delete;
    Horloge &operator=(const Horloge &) = delete;
    virtual ~Horloge();

    [[nodiscard]] virtual QDateTime maintenant() const = 0;
    [[nodiscard]] virtual std::chrono::steady_clock::time_point monotone() const = 0;
    // A stopped timer owned by `parent`.
    [[nodiscard]] virtual Minuteur *minuteur(QObject *parent) const = 0;

    [[nodiscard]] static const Horloge &systeme();
};
