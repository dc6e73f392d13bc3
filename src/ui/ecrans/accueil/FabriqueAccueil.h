#pragma once

#include <memory>

#include "ui/OrvaneStockApp.h"

struct ServicesAccueil;

// The home screen for the phase `pret`; other phases get the `autre` factory's screen.
OrvaneStockApp::FabriqueEcran fabriqueAccueil(
    std::shared_ptr<const ServicesAccueil> services, OrvaneStockApp::FabriqueEcran autre);
