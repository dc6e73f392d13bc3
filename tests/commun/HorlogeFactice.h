#pragma once

#include <QDateTime>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <vector>

#include "plateforme/coeur/Horloge.h"

// A clock that moves only when the test says so; its timers fire, in due order, while it is moved past their due
// time, on the thread that moves it. Wall and monotonic times move together. Time may be read from any thread.
class HorlogeFactice final : public Horloge
{
public:
    explicit HorlogeFactice(QDateTime origine = QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
        : m_origine(std::move(origine))
    {
    }

    [[nodiscard]] QDateTime maintenant() const override
    {
        return m_origine.addMSecs(m_ms.load());
    }
    [[nodiscard]] std::chrono::steady_clock::time_point monotone() const override
    {
        return std::chrono::steady_clock::time_point(std::chrono::hours(1000) + std::chrono::milliseconds(m_ms.load()));
    }
    [[nodiscard]] Minuteur *minuteur(QObject *parent) const override
    {
        auto *m = new Factice(*this, parent);
        m_minuteurs.emplace_back(m);
        return m;
    }

    // Milliseconds since the origin.
    [[nodiscard]] qint64 ms() const
    {
        return m_ms.load();
    }
    // Moves by `duree`, firing every timer that falls due on the way, at its due time.
    void avancer(std::chrono::milliseconds duree)
    {
        const qint64 cible = m_ms.load() + duree.count();
        for (;;) {
            Factice *prochain = nullptr;
            for (const auto &m : m_minuteurs) {
                if (m && m->m_actif && m->m_echeance <= cible && (!prochain || m->m_echeance < prochain->m_echeance))
                    prochain = m;
            }
            if (!prochain)
                break;
            m_ms = prochain->m_echeance;
            if (prochain->m_periodique)
                prochain->m_echeance += prochain->m_intervalle;
            else
                prochain->m_actif = false;
            Q_EMIT prochain->ecoule();
        }
        m_ms = cible;
    }
    void avancer(qint64 millisecondes)
    {
        avancer(std::chrono::milliseconds(millisecondes));
    }
    // How many of its timers are running.
    [[nodiscard]] int minuteursActifs() const
    {
        int n = 0;
        for (const auto &m : m_minuteurs)
            n += m && m->m_actif ? 1 : 0;
        return n;
    }

private:
    class Factice final : public Minuteur
    {
    public:
        Factice(const HorlogeFactice &horloge, QObject *parent)
            : Minuteur(parent)
            , m_horloge(horloge)
        {
        }
        void demarrer(std::chrono::milliseconds intervalle, bool periodique) override
        {
            m_intervalle = intervalle.count();
            m_periodique = periodique;
            m_echeance = m_horloge.ms() + m_intervalle;
            m_actif = true;
        }
        void arreter() override
        {
            m_actif = false;
        }
        [[nodiscard]] bool actif() const override
        {
            return m_actif;
        }

        const HorlogeFactice &m_horloge;
        qint64 m_echeance = 0;
        qint64 m_intervalle = 0;
        bool m_periodique = false;
        bool m_actif = false;
    };

    QDateTime m_origine;
    std::atomic<qint64> m_ms = 0;
    mutable std::vector<QPointer<Factice>> m_minuteurs;
};
