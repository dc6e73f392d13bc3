/*
 * Builds a factory that makes a new, parentless screen for each access phase and delegates the
 * rest, choosing one PIN screen class for two phases by its creation flag.
 */
#include "ui/ecrans/acces/FabriqueAcces.h"

#include "ui/ecrans/acces/EcranConnexion.h"
#include "ui/ecrans/acces/EcranPin.h"
#include "ui/ecrans/acces/EcranSynchroInitiale.h"

OrvaneStockApp::FabriqueEcran fabriqueAcces(OrvaneStockApp::FabriqueEcran autre)
{
    // The fallback is moved into the closure, which can outlive this call.
    return [autre = std::move(autre)](Phase phase, Fournisseurs &fournisseurs) -> QWidget * {
        switch (phase) {
        case Phase::connexion:
            return new EcranConnexion(fournisseurs);
        case Phase::creationPin:
            return new EcranPin(fournisseurs, true);
        case Phase::synchroInitiale:
            return new EcranSynchroInitiale(fournisseurs);
        case Phase::verrouille:
            return new EcranPin(fournisseurs, false);
        case Phase::pret:
            break;
        }
        // An empty std::function would throw if called, hence the test.
        return autre ? autre(phase, fournisseurs) : ecranProvisoire(phase, fournisseurs);
    };
}
