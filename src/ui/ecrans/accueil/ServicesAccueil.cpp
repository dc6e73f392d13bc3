#include "ui/ecrans/accueil/ServicesAccueil.h"

#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/sync/MoteurSync.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/ecrans/production/EcranProduction.h"
#include "ui/etat/Fournisseurs.h"

namespace
{

QCoro::Task<bool> actualiserDomaine(Fournisseurs *fournisseurs)
{
    ClientApi *api = &fournisseurs->apiProvider();
    ServiceDomaine::LecteurConfiguration lecteur = [api](QString domaine) {
        return api->configuration(std::move(domaine));
    };
    QCoro::Task<bool> tache = fournisseurs->domaineProvider().actualiser(std::move(lecteur));
    co_return co_await std::move(tache);
}

}

QDateTime ServicesAccueil::maintenant() const
{
    return (horloge ? *horloge : Horloge::systeme()).maintenant();
}

Minuteur *ServicesAccueil::minuteur(QObject *parent) const
{
    return (horloge ? *horloge : Horloge::systeme()).minuteur(parent);
}

std::shared_ptr<ServicesAccueil> servicesAccueil(Fournisseurs &fournisseurs)
{
    auto services = std::make_shared<ServicesAccueil>();
    services->horloge = &fournisseurs.horlogeProvider();
    Fournisseurs *f = &fournisseurs;
    services->synchroniser = [f] {
        return f->moteurProvider().synchroniser();
    };
    services->actualiserDomaine = [f] {
        return actualiserDomaine(f);
    };
    services->pages.production = [f] { return new EcranProduction(*f); };
    return services;
}
