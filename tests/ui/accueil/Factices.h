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

#include "Attendre.h"
#include "BancEcran.h"
#include "HorlogeFactice.h"
#include "ImpressionQt.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"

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

// The screen bench with an open session, a connectivity monitor that has not reported yet, optionally a database
// (the home screen's pages read it: without one, only its triggers can be tested), and the registry's
// synchronisations and server-domain refreshes going to a fake engine.
class ContexteAccueil
{
public:
    explicit ContexteAccueil(bool avecBase, nlohmann::ordered_json entreprise = nlohmann::ordered_json::object())
        : horloge(banc.horloge())
    {
        if (avecBase)
            base = &banc.base();
        else
            banc.sansBase();
        banc.connectiviteInitiale(std::nullopt);
        moniteur = &banc.connectivite();
        session = &banc.session();
        banc.sessionOuverte(std::move(entreprise));
        banc.surcharges().synchroniser = moteur.synchroniser();
        banc.surcharges().actualiserDomaine = moteur.actualiserDomaine();
        fournisseurs = &banc.fournisseurs();

        racine = &banc.racine();
        portee = &banc.portee();
        navigateur = &banc.navigateur();
    }
    ~ContexteAccueil()
    {
        // The screens use the fake engine.
        banc.fermerFenetre();
    }

    BancEcran banc;
    HorlogeFactice &horloge;
    Base *base = nullptr;
    Session *session = nullptr;
    ConnectiviteFactice *moniteur = nullptr;
    Fournisseurs *fournisseurs = nullptr;
    MoteurFactice moteur;
    QWidget *racine = nullptr;
    PorteeL *portee = nullptr;
    Navigateur *navigateur = nullptr;
};
