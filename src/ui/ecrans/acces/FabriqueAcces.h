#pragma once

#include "ui/OrvaneStockApp.h"
#include "ui/ecrans/acces/ServicesAcces.h"

// The screens of the phases before the home screen: login, PIN creation, first synchronisation and PIN unlock.
// Other phases get the `autre` factory's screen. The services must outlive every screen made.
OrvaneStockApp::FabriqueEcran fabriqueAcces(ServicesAcces services, OrvaneStockApp::FabriqueEcran autre);
