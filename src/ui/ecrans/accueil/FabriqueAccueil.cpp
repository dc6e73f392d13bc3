/*
 * Wraps one screen factory in another: the ready phase is answered here, other phases by the
 * wrapped factory, or by ecranProvisoire when that is empty.
 */
#include "ui/ecrans/accueil/FabriqueAccueil.h"

#include "ui/ecrans/accueil/EcranAccueil.h"

OrvaneStockApp::FabriqueEcran fabriqueAccueil(OrvaneStockApp::FabriqueEcran autre)
{
    return [autre = std::move(autre)](Phase phase, Fournisseurs &fournisseurs) -> QWidget * {
        if (phase == Phase::pret)
            return new EcranAccueil(fournisseurs);
        return autre ? autre(phase, fournisseurs) : ecranProvisoire(phase, fournisseurs);
    };
}
