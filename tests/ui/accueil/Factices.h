#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroFuture>

#include "ImpressionQt.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/accueil/Minuteur.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"
#include "ui/etat/Fournisseurs.h"

class HorlogeFactice;

// A timer that fires only when the fake clock is moved past its due time.
class MinuteurFactice final : public Minuteur
{
public:
    MinuteurFactice(HorlogeFactice &horloge, QObject *parent);
    ~MinuteurFactice() override;

    void demarrer(std::chrono::milliseconds intervalle, bool periodique) override;
    void arreter() override
    {
        m_actif = false;
    }
    [[nodiscard]] bool actif() const override
    {
        return m_actif;
    }

    HorlogeFactice &m_horloge;
    qint64 m_echeance = 0;
    qint64 m_intervalle = 0;
    bool m_periodique = false;
    bool m_actif = false;
};

// Local time that moves only when told, firing the due fake timers in order on the way.
class HorlogeFactice
{
public:
    QDateTime maintenant() const
    {
        return m_origine.addMSecs(m_ms);
    }
    qint64 ms() const
    {
        return m_ms;
    }

    void avancer(qint64 duree)
    {
        const qint64 cible = m_ms + duree;
        for (;;) {
            MinuteurFactice *prochain = nullptr;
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

    FabriqueMinuteur fabrique()
    {
        return [this](QObject *parent) -> Minuteur * {
            auto *m = new MinuteurFactice(*this, parent);
            m_minuteurs.emplace_back(m);
            return m;
        };
    }

private:
    QDateTime m_origine = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    qint64 m_ms = 0;
    std::vector<QPointer<MinuteurFactice>> m_minuteurs;
};

inline MinuteurFactice::MinuteurFactice(HorlogeFactice &horloge, QObject *parent)
    : Minuteur(parent)
    , m_horloge(horloge)
{
}

inline MinuteurFactice::~MinuteurFactice() = default;

inline void MinuteurFactice::demarrer(std::chrono::milliseconds intervalle, bool periodique)
{
    m_intervalle = intervalle.count();
    m_periodique = periodique;
    m_echeance = m_horloge.ms() + m_intervalle;
    m_actif = true;
}

// The synchronisation engine as the screens see it: counts the runs, answers with the queued results (a completed
// run when none is queued), each run after an optional action; or holds the runs until released.
class MoteurFactice
{
public:
    int appels = 0;
    int actualisations = 0;
    bool domaineChange = false;
    std::deque<BilanSync> reponses;
    std::function<QCoro::Task<>()> pendant; // runs inside each run, before its answer
    bool retenir = false;

    // Completes the held runs with the next answers.
    void liberer()
    {
        auto attente = std::move(m_attente);
        for (auto &promesse : attente) {
            promesse->addResult(suivante());
            promesse->finish();
        }
        // The awaiting coroutines resume through posted events.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::function<QCoro::Task<BilanSync>()> synchroniser()
    {
        return [this] {
            return executer(this);
        };
    }
    std::function<QCoro::Task<bool>()> actualiserDomaine()
    {
        return [this] {
            return actualiser(this);
        };
    }

private:
    BilanSync suivante()
    {
        if (reponses.empty())
            return {};
        BilanSync b = reponses.front();
        reponses.pop_front();
        return b;
    }

    static QCoro::Task<BilanSync> executer(MoteurFactice *moi)
    {
        ++moi->appels;
        if (moi->pendant)
            co_await moi->pendant();
        if (moi->retenir) {
            auto promesse = std::make_shared<QPromise<BilanSync>>();
            promesse->start();
            QFuture<BilanSync> futur = promesse->future();
            moi->m_attente.push_back(promesse);
            co_return co_await futur;
        }
        co_return moi->suivante();
    }
    static QCoro::Task<bool> actualiser(MoteurFactice *moi)
    {
        ++moi->actualisations;
        co_return moi->domaineChange;
    }

    std::vector<std::shared_ptr<QPromise<BilanSync>>> m_attente;
};

// A registry with an open session, a silent connectivity monitor, optionally a database, and a window root under a
// French localisation scope holding a navigator.
class ContexteAccueil
{
public:
    explicit ContexteAccueil(bool avecBase, nlohmann::ordered_json entreprise = nlohmann::ordered_json::object())
    {
        Surcharges s;
        if (avecBase) {
            s.base = Base::surFichier(m_dossier.filePath(Base::nomFichier));
            base = s.base.get();
        }
        s.coffre = std::make_unique<CoffreMemoire>();
        s.session = std::make_unique<Session>(*s.coffre);
        session = s.session.get();
        auto connectivite = std::make_unique<ConnectiviteFactice>();
        moniteur = connectivite.get();
        s.connectivite = std::move(connectivite);
        s.phaseDepart = Phase::pret;
        QCoro::waitFor(session->ouvrir(QStringLiteral("demo"),
            { { "token", "jeton" },
                { "prefixe", "V1" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Amina Diallo" } } },
                { "entreprise", entreprise } }));
        fournisseurs = std::make_unique<Fournisseurs>(std::move(s));

        services = std::make_shared<ServicesAccueil>();
        services->synchroniser = moteur.synchroniser();
        services->actualiserDomaine = moteur.actualiserDomaine();
        services->horloge = [this] {
            return horloge.maintenant();
        };
        services->minuteurs = horloge.fabrique();

        racine = std::make_unique<QWidget>();
        portee = new PorteeL(racine.get());
        navigateur = new Navigateur;
        auto *disposition = new QVBoxLayout(racine.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
    }

    ~ContexteAccueil()
    {
        racine.reset();
    }

    QTemporaryDir m_dossier;
    Base *base = nullptr;
    Session *session = nullptr;
    ConnectiviteFactice *moniteur = nullptr;
    std::unique_ptr<Fournisseurs> fournisseurs;
    HorlogeFactice horloge;
    MoteurFactice moteur;
    std::shared_ptr<ServicesAccueil> services;
    std::unique_ptr<QWidget> racine;
    PorteeL *portee = nullptr;
    Navigateur *navigateur = nullptr;
};
