#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <utility>

#include <QCoro/QCoroTask>

#include "donnees/api/TransportQt.h"

// The real HTTP transport, keeping the exchanges that ended (answered or failed). The caller's code runs on in the
// same turn once an exchange ends, so a test that waits for the count knows the answer was handled: a check that
// "nothing happens" waits on that instead of a fixed time.
class TransportCompte final : public TransportHttp
{
public:
    TransportCompte() = default;
    ~TransportCompte() override = default;
    Q_DISABLE_COPY_MOVE(TransportCompte)

    [[nodiscard]] QCoro::Task<ReponseHttp> envoyer(RequeteHttp requete) override
    {
        ++m_enCours;
        return envoyerEtNoter(this, std::move(requete));
    }

    // Exchanges of this method whose path ends with "/" + `fin`.
    [[nodiscard]] int terminees(const QByteArray &methode, const QString &fin) const
    {
        int n = 0;
        for (const auto &[m, chemin] : m_terminees)
            n += m == methode && chemin.endsWith(u'/' + fin) ? 1 : 0;
        return n;
    }
    [[nodiscard]] int enCours() const
    {
        return m_enCours;
    }

private:
    // Parameters by value: they live in the coroutine frame.
    static QCoro::Task<ReponseHttp> envoyerEtNoter(TransportCompte *moi, RequeteHttp requete)
    {
        const QPair<QByteArray, QString> echange(requete.methode, requete.url.path());
        auto envoi = moi->m_reel.envoyer(std::move(requete));
        try {
            ReponseHttp reponse = co_await std::move(envoi);
            moi->noter(echange);
            co_return reponse;
        } catch (...) {
            moi->noter(echange);
            throw;
        }
    }
    void noter(const QPair<QByteArray, QString> &echange)
    {
        --m_enCours;
        m_terminees.append(echange);
    }

    TransportQt m_reel;
    int m_enCours = 0;
    QList<QPair<QByteArray, QString>> m_terminees;
};
