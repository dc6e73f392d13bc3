#include "ui/Racine.h"

#include "ui/kit/Bouton.h"
