#pragma once

#include "ui/racine/OrvaneStockApp.h"

// The screens of the phases before the home screen: login, PIN creation, first synchronisation and PIN unlock.
// Other phases get the `autre` factory's screen (the placeholder when none is given).
OrvaneStockApp::FabriqueEcran fabriqueAcces(OrvaneStockApp::FabriqueEcran autre = {});
