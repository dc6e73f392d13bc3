#include "ui/ecrans/accueil/FabriqueAccueil.h"

#include "ui/ecrans/accueil/EcranAccueil.h"
#include "ui/ecrans/accueil/ServicesAccueil.h"

OrvaneStockApp::FabriqueEcran fabriqueAccueil(
    std::shared_ptr<const ServicesAccueil> services, OrvaneStockApp::FabriqueEcran autre)
{
    return [services = std::move(services), autre = std::move(autre)](
               Phase phase, Fournisseurs &fournisseurs) -> QWidget * {
        if (phase == Phase::pret)
            return new EcranAccueil(fournisseurs, services);
        return autre ? autre(phase, fournisseurs) : ecranProvisoire(phase, fournisseurs);
    };
}
