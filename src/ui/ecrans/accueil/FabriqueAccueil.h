#pragma once

#include "ui/racine/OrvaneStockApp.h"

// The home screen for the phase `pret`; other phases get the `autre` factory's screen.
OrvaneStockApp::FabriqueEcran fabriqueAccueil(OrvaneStockApp::FabriqueEcran autre);
