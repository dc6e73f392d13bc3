/*
 * Supplies the real clock: wall time from Qt, monotonic time from the standard library, and timers
 * that wrap a QTimer. Callers see only the abstract types, and a wrapped timer's timeouts reach
 * them through ecoule().
 */
#include "plateforme/coeur/Horloge.h"

#include <QTimer>

Minuteur::Minuteur(QObject *parent)
    : QObject(parent)
{
}

Minuteur::~Minuteur() = default;

Horloge::~Horloge() = default;

namespace
{

class MinuteurQt final : public Minuteur
{
public:
    explicit MinuteurQt(QObject *parent)
        : Minuteur(parent)
        , m_minuterie(new QTimer(this))
    {
        // Coarse timers may fire up to about 5% off the interval, in exchange for fewer wake-ups.
        m_minuterie->setTimerType(Qt::CoarseTimer);
        connect(m_minuterie, &QTimer::timeout, this, &Minuteur::ecoule);
    }

    void demarrer(std::chrono::milliseconds intervalle, bool periodique) override
    {
        m_minuterie->setSingleShot(!periodique);
        // Starting a running QTimer stops it first, so the interval counts again from this call.
        m_minuterie->start(intervalle);
    }
    void arreter() override
    {
        m_minuterie->stop();
    }
    [[nodiscard]] bool actif() const override
    {
        return m_minuterie->isActive();
    }

private:
    QTimer *const m_minuterie;
};

class HorlogeSysteme final : public Horloge
{
public:
    [[nodiscard]] QDateTime maintenant() const override
    {
        return QDateTime::currentDateTime();
    }
    [[nodiscard]] std::chrono::steady_clock::time_point monotone() const override
    {
        return std::chrono::steady_clock::now();
    }
    [[nodiscard]] Minuteur *minuteur(QObject *parent) const override
    {
        return new MinuteurQt(parent);
    }
};

}

const Horloge &Horloge::systeme()
{
    // Built on first use, with initialisation that is safe when several threads arrive together.
    static const HorlogeSysteme horloge;
    return horloge;
}
