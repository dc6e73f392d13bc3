#include "ui/kit/Bouton.h"

#include "ui/Racine.h"
