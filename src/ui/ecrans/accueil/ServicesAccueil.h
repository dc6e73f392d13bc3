#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <functional>
#include <memory>

#include "donnees/sync/BilanSync.h"
#include "ui/ecrans/accueil/PagesAccueil.h"

class Fournisseurs;
class Horloge;
class Minuteur;
class QObject;

// What the home screen, the "Plus" page and the synchronisation screen use besides the registry. Shared by the
// screens that use it (they keep a shared pointer), so a running synchronisation never outlives it.
struct ServicesAccueil {
    // One synchronisation (MoteurSync::synchroniser): joins a running one, never throws.
    std::function<QCoro::Task<BilanSync>()> synchroniser;
    // Refreshes the server domain from the configuration query; true only when it changed. Never throws.
    std::function<QCoro::Task<bool>()> actualiserDomaine;
    // The registry's clock (it outlives the services), or the system's when null.
    const Horloge *horloge = nullptr;
    PagesAccueil pages;

    [[nodiscard]] QDateTime maintenant() const;
    [[nodiscard]] Minuteur *minuteur(QObject *parent) const;
};

// The application's services: the registry's synchronisation engine, and its server-domain service asked through the
// API client's configuration query. The registry must outlive them.
std::shared_ptr<ServicesAccueil> servicesAccueil(Fournisseurs &fournisseurs);
